#pragma once
// A player's progress as one line of text they can carry to another device and import there: the
// player record, the leaderboard and the stored settings, as JSON made safe to copy (base64url)
// and closed by a digest of that JSON, so that a code cut short, mistyped or mangled is refused as a
// whole instead of read in part:
//   BRIMOZA1.<base64url of the JSON>.<its FNV-1a 64 digest, 16 hex digits>
#include "progress/OfflineLeaderboard.h"
#include "progress/PlayerData.h"
#include <map>
#include <optional>
#include <string>

namespace brimoza {

struct ProgressSnapshot {
    class PlayerData player;
    class OfflineLeaderboard leaderboard;
    // Stored preference keys with their integer values.
    std::map<std::string, int> settings;
};

inline constexpr const char* ProgressCodeMark = "BRIMOZA1.";

std::string MakeProgressCode(const ProgressSnapshot& snapshot);
// None unless the text is a whole, undamaged code whose records read back. Whitespace anywhere is
// ignored: mail and chat break long lines.
std::optional<ProgressSnapshot> ReadProgressCode(const std::string& text);

// Two devices' progress joined as a player expects: each level with the best outcome of either
// (completed in either, the more stars), every ball owned in either, the imported code's chosen
// ball, the larger hint count, adverts removed in either, and the best ten speed runs of both
// (a run in both counted once). Levels come in rising order, balls by number.
ProgressSnapshot MergeProgress(const ProgressSnapshot& mine, const ProgressSnapshot& imported);

}
