/*
 * Sends each line to memory, file and, when echoing, standard output. A file that cannot be opened
 * is reported once, at construction, and the log carries on.
 */
#include "core/DebugLog.h"
#include "core/RecentList.h"
#include <algorithm>
#include <cstdio>
#include <iostream>

namespace brimoza {

DebugLog::DebugLog(const std::filesystem::path& file, bool echo, std::uintmax_t fileLimit)
    : m_echo(echo)
{
    if (file.empty())
        return;
    m_file = RotatingFile(file, fileLimit);
    if (!m_file.IsOpen())
        std::cerr << "Cannot open the debug log " << file.string() << "; logging to memory only\n";
}

void DebugLog::Write(const std::string& line)
{
    AppendRecent(m_lines, line, KeptLines);
    m_file.AppendLine(line);
    if (m_echo)
        std::cout << line << '\n'
                  << std::flush;
}

bool DebugLog::Contains(const std::string& line) const
{
    // Matches whole lines, and only among those still in memory.
    return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
}

}
