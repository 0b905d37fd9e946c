#pragma once
// A text file's lines, for tests that read what the game wrote.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brimoza::testing {

inline std::vector<std::string> LinesOf(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}
