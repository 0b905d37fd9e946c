#pragma once
// The level checker: reads every level file, reports each problem with its file and field, and plays
// each level headless along its hint, reporting a hint that does not win.
#include <filesystem>
#include <iosfwd>

namespace brimoza {

// 0 when every level reads and wins along its hint; 1 otherwise. With `writeHints` each winning
// flight is written into its file as the hint's path.
int RunLevelCheck(const std::filesystem::path& assetDir, bool writeHints, std::ostream& out);

}
