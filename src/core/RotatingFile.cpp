/*
 * Appends lines while counting bytes in m_size, so the limit is tested without asking the file
 * system each time.
 */
#include "core/RotatingFile.h"

namespace brimoza {

RotatingFile::RotatingFile(std::filesystem::path file, std::uintmax_t limit)
    : m_file(std::move(file))
    , m_limit(limit)
{
    Open();
}

void RotatingFile::Open()
{
    m_out.open(m_file, std::ios::app);
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(m_file, error);
    m_size = error ? 0 : size;
}

void RotatingFile::AppendLine(const std::string& line)
{
    if (!IsOpen())
        return;
    // The newline counts too: at limit 100 and size 90, 9 characters fit and 10 rotate. An empty
    // file takes a line of any length.
    if (m_size > 0 && m_size + line.size() + 1 > m_limit) {
        m_out.close();
        std::filesystem::path old = m_file;
        old += ".1";
        std::error_code error;
        std::filesystem::rename(m_file, old, error);
        Open();
        if (!IsOpen())
            return;
    }
    m_out << line << '\n' << std::flush;
    m_size += line.size() + 1;
}

}
