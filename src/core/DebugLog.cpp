#include "core/DebugLog.h"
#include <algorithm>
#include <cstdio>
#include <iostream>

namespace brimoza {

DebugLog::DebugLog(const std::filesystem::path& file, bool echo)
    : m_echo(echo)
{
    if (file.empty())
        return;
    m_file.open(file, std::ios::app);
    if (!m_file)
        std::cerr << "Cannot open the debug log " << file.string() << "; logging to memory only\n";
}

void DebugLog::Write(const std::string& line)
{
    m_lines.push_back(line);
    if (m_file)
        m_file << line << '\n' << std::flush;
    if (m_echo)
        std::cout << line << '\n' << std::flush;
}

bool DebugLog::Contains(const std::string& line) const
{
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

}
