#pragma once
// A replay: what a level or a speed run was played with, enough to play it again through the real
// game and see the same outcomes on the same fixed steps. Its file is one JSON document
// (docs/REPLAYS.md); reading it refuses, with the reason, anything this game cannot play back as it
// was played: another format or physics version, a field out of its range, a text cut short.
#include "core/Vector.h"
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimoza {

inline constexpr int ReplayFormatVersion = 1;
// Moves on with every change that can make the same launch fly otherwise: the fixed step, the
// physics engine or its settings, a ball's speed, the order of a frame's work. A replay recorded
// under another one proves nothing here.
inline constexpr int ReplayPhysicsVersion = 1;

// A speed run of every level is a few dozen attempts; a replay far longer is no game's.
inline constexpr std::size_t MostReplayAttempts = 1024;
// Ten minutes of game time in one attempt: a replay is played back within it.
inline constexpr int MostReplaySteps = 30000;

struct ReplayLaunch {
    int step { 0 };   // the level's fixed step on which the ball took it
    Vec2 direction;   // as the game held it
};

enum class AttemptEnd {
    Won,
    Failed,
    Restarted,
    Left
};

struct ReplayAttempt {
    std::string level;    // the level file's name, e.g. level06.json
    std::string digest;   // ContentDigest of that file's bytes
    int ball { 0 };       // the skin flown
    std::optional<ReplayLaunch> launch;
    // The fixed steps on which the level was paused and resumed: the speed-run clock stands still
    // from the one to the other, while the level takes the steps of the pause panel coming in.
    std::vector<std::pair<int, int>> pauses;
    AttemptEnd end { AttemptEnd::Won };
    int endStep { 0 };   // the fixed step the attempt ended on
    // Won or failed: ContentDigest of the ball's place and velocity as the level ended, bit for bit,
    // so that a launch changed by the least bit is told apart even when it ends alike.
    std::string ballState;
};

struct Replay {
    bool speedRun { false };
    std::vector<ReplayAttempt> attempts;
};

// The fixed steps the speed-run clock counted in an attempt: from its start to its end, less those
// between a pause and its resume (or the end, when it was never resumed).
int ClockSteps(const ReplayAttempt& attempt);

std::string_view AttemptEndName(AttemptEnd end);

std::string ReplayText(const Replay& replay);

struct ReplayRead {
    std::optional<Replay> replay;
    std::string refusal;   // when there is none: why, naming the field
};

ReplayRead ReadReplay(const std::string& text);

// The raw bits of a float as 8 hex digits, and back: a direction read back is the one written.
std::string FloatBits(float value);
std::optional<float> FloatFromBits(std::string_view text);

}
