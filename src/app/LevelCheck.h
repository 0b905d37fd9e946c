#pragma once
// The level checker: reads every level file, reports each problem with its file and field, and plays
// each level headless along its hint, reporting a hint that does not win.
#include "core/Vector.h"
#include <filesystem>
#include <iosfwd>
#include <vector>

namespace brimoza {

struct HintFlight {
    enum class Outcome { Won, Failed, Undecided };
    Outcome outcome { Outcome::Undecided };
    std::vector<Vec2> path;   // the ball's flight, a point every so often
    double seconds { 0 };     // game time from the launch to the outcome
};

// Plays level `levelNumber` of the build in `assetDir` from a fresh start, launching at `degrees`,
// and on for a few seconds after the outcome, so that a second outcome would be seen.
HintFlight FlyAlongHint(const std::filesystem::path& assetDir, int levelNumber, float degrees);

// A flight that sent Level_Fail failed, even when Level_Win came first: a player would have seen
// the failure.
HintFlight::Outcome OutcomeOf(bool wonSent, bool failSent);

// 0 when every level reads and wins along its hint; 1 otherwise. With `writeHints` each winning
// flight is written into its file as the hint's path.
int RunLevelCheck(const std::filesystem::path& assetDir, bool writeHints, std::ostream& out);

}
