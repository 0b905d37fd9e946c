#pragma once
// Plays a replay again through the real game, headless, the way the level tools fly: each attempt's
// level built afresh from this build's file, its ball launched on the recorded fixed step along the
// recorded direction, and what the level then records compared with what the replay claims.
#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace brimoza {

class LevelFlyer;

struct AttemptCheck {
    ReplayAttempt claimed;
    // What the game recorded playing it again; none for an attempt that launched nothing, which
    // claims no outcome and is not flown.
    std::optional<ReplayRecorder::Attempt> played;
    bool reproduced { false };
};

struct ReplayCheck {
    // Set when the replay cannot be played here at all: a level this build lacks or has in another
    // version, a ball it has not, a speed run whose levels do not follow the run's order.
    std::string refusal;
    bool speedRun { false };
    std::vector<AttemptCheck> attempts;
    // What the replay proves, counted from its latest restart: the levels won and the fixed steps
    // on the speed-run clock.
    int levelsWon { 0 };
    int clockSteps { 0 };

    bool Reproduced() const;
};

// `levelFiles` are the flyer's levels, in level order.
ReplayCheck CheckReplay(LevelFlyer& flyer, const std::vector<std::filesystem::path>& levelFiles, const Replay& replay);

// `brimoza replay FILE [--json]`: 0 when every attempt reproduces; 1 when one does not, or when the
// file is refused, which is said on `err`.
int RunReplay(const std::filesystem::path& assetDir, const std::filesystem::path& file, bool json, std::ostream& out, std::ostream& err);

}
