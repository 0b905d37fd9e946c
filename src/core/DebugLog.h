#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brimoza {

// The game's debug log: single text lines without levels. Lines are kept for the run (scenario
// checks read them), appended to a file when there is one, and echoed to standard output headless.
class DebugLog {
public:
    DebugLog() = default;
    // An empty path keeps the log in memory (and on standard output when echoing).
    DebugLog(const std::filesystem::path& file, bool echo);

    void Write(const std::string& line);
    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Contains(const std::string& line) const;

private:
    std::vector<std::string> m_lines;
    std::ofstream m_file;
    bool m_echo { false };
};

}
