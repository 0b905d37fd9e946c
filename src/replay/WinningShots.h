#pragma once
// The launch that last won each level, kept in the store under a key of its own (WinningShotsKey),
// so that a won level's button in the grid can offer to watch it. The value is a replay file
// (docs/REPLAYS.md) of one won attempt per level file, the newest last: a shot recorded under
// another physics version reads as none, and so does one of a level whose file has changed since.
#include "level/LevelMoment.h"
#include "replay/Replay.h"
#include <cstddef>
#include <optional>
#include <string>

namespace brimoza {

inline constexpr const char* WinningShotsKey = "WinningShots";
// One a level of a full build; shots of level files a later build no longer has give way, oldest first.
inline constexpr std::size_t MostWinningShots = 64;

class WinningShots {
public:
    // What a level tells after the replay recorder has heard it: a win of the player's own is kept
    // as the level's shot; a watched shot's end is compared with the shot and said in the log.
    static void Tell(const std::string& level, const std::string& digest, const LevelMoment& moment);

    // Every shot kept, read once for a whole grid; none when the stored value does not read (said in
    // the log).
    static Replay Read();
    // The shot among `shots` for the level file `level` whose bytes now have `digest`.
    static std::optional<ReplayAttempt> Find(const Replay& shots, const std::string& level, const std::string& digest);
    static std::optional<ReplayAttempt> Of(const std::string& level, const std::string& digest) { return Find(Read(), level, digest); }
    static void Keep(const ReplayAttempt& won);
};

}
