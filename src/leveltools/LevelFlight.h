#pragma once
// One launch in one level, played by the real game headless on the virtual clock: the level scene
// built from its file and started as a scene change starts it, aimed and released through the
// pointer like a finger, then flown until the level ends or its time runs out. A won flight goes on
// until the ball is gone, so that a second outcome would be seen.
//
// One booted game plays flight after flight: each flight waits for the game to be at rest (no scene
// change under way, its cover lifted), then crosses the pass-through scene into a freshly built
// level whose fixed steps start with its load, in a fresh physics world, so a flight is the same as
// in a game booted just for it. The level checker and the
// solver both fly this way, so what they report is what a player gets.
#include "core/Scenes.h"
#include "core/Vector.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace brimoza {

// A flight that has neither won nor lost after this much game time never will: the ball circles.
inline constexpr double LevelTimeLimit = 30;

// A launch as a replay holds it: the direction handed to the launcher just before the level's fixed
// step `step`, on which the ball takes it.
struct ReplayedLaunch {
    int step { 1 };
    Vec2 direction;
};

struct FlightPlan {
    int level { 1 };              // level number in the build
    float degrees { 90 };         // aim, counter-clockwise from the right
    double launchAt { 0 };        // game seconds from the level's start to the first aimed frame
    std::optional<int> ball {};   // skin to fly; the stored choice (ball 0) when none
    bool recordPath { false };
    std::optional<ReplayedLaunch> replayed {};   // launched so, instead of aimed at degrees after launchAt
    double seconds { LevelTimeLimit };           // game time the flight is followed for after the release
};

struct Flight {
    enum class Outcome {
        Won,
        Failed,
        Undecided
    };
    Outcome outcome { Outcome::Undecided };
    int bounces { 0 };        // wall hits the gate counted
    double seconds { 0 };     // game time from the release to the outcome
    std::vector<Vec2> path;   // with recordPath: the ball's centre every so often from its start
};

// A flight that sent Level_Fail failed, even when Level_Win came first: a player would have seen
// the failure.
Flight::Outcome OutcomeOf(bool wonSent, bool failSent);

class Runtime;

// Plays levels of a build: the levels are the given files, in that order. It holds the process's
// runtime from its first flight on, so no other runtime may live beside it.
class LevelFlyer {
public:
    LevelFlyer(std::filesystem::path assetDir, std::vector<std::filesystem::path> levelFiles);
    ~LevelFlyer();
    LevelFlyer(const LevelFlyer&) = delete;
    LevelFlyer& operator=(const LevelFlyer&) = delete;

    Flight Fly(const FlightPlan& plan);
    int LevelCount() const { return static_cast<int>(m_levelFiles.size()); }

private:
    // Booted to the running menu; booted again now and then, so that what a game keeps of every
    // flight (sent events, log lines) stays small.
    Runtime* Game();
    Runtime* Settled(Runtime& runtime);
    bool StartLevel(Runtime& runtime, const FlightPlan& plan);

    std::filesystem::path m_assetDir;
    std::vector<std::filesystem::path> m_levelFiles;
    // Read on the first boot and kept for the later ones, which would read the same files again.
    std::vector<SceneDefinition> m_buildList;
    std::unique_ptr<Runtime> m_runtime;
    int m_flightsInGame { 0 };
};

}
