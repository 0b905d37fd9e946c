#pragma once
// The level checker: reads every level file, reports each problem with its file and field, and plays
// each level headless along its hint, reporting a hint that does not win, and a hint's flight that,
// recorded as a replay and played back, does not end the same.
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace brimoza {

// 0 when every level reads and wins along its hint; 1 otherwise. With `writeHints` each winning
// flight is written into its file as the hint's path; with `replayDir`, its replay into that folder
// as LEVEL.replay.json (level06.replay.json).
int RunLevelCheck(const std::filesystem::path& assetDir, bool writeHints, std::ostream& out,
    const std::optional<std::filesystem::path>& replayDir = std::nullopt);

}
