#pragma once
#include <filesystem>
#include "core/RotatingFile.h"
#include <string>
#include <vector>

namespace brimoza {

// The game's debug log: single text lines without levels. The latest lines are kept in memory
// (scenario checks read them), every line is appended to a file when there is one (rotated at its
// size limit), and echoed to standard output headless.
class DebugLog {
public:
    DebugLog() = default;
    // An empty path keeps the log in memory (and on standard output when echoing).
    DebugLog(const std::filesystem::path& file, bool echo, std::uintmax_t fileLimit = RotatingFile::DefaultLimit);

    static constexpr std::size_t KeptLines = 256;   // at least this many of the latest lines stay in memory

    void Write(const std::string& line);
    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Contains(const std::string& line) const;

private:
    std::vector<std::string> m_lines;
    RotatingFile m_file;
    bool m_echo { false };
};

}
