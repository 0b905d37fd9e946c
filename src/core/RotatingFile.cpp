/*
 * Appends lines to a file and tracks its size in memory, so that no append has to ask the file
 * system. The line that would pass the limit triggers the rotation and then goes into the fresh
 * file.
 */
#include "core/RotatingFile.h"
#include <iostream>

namespace brimoza {

RotatingFile::RotatingFile(std::filesystem::path file, std::uintmax_t limit)
    : m_file(std::move(file))
    , m_limit(limit)
{
    Open(std::ios::app);
}

void RotatingFile::Open(std::ios::openmode mode)
{
    // Opened before it is measured: appending continues from the size already on disk, truncating
    // from 0.
    m_out.open(m_file, mode);
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(m_file, error);
    m_size = error ? 0 : size;
}

void RotatingFile::SayOnce(bool& said, const std::string& what)
{
    if (said)
        return;
    said = true;
    std::cerr << what << '\n';
}

void RotatingFile::Rotate()
{
    // Closed before the rename, which some platforms refuse for an open file.
    m_out.close();
    std::filesystem::path old = m_file;
    old += ".1";
    std::error_code error;
    std::filesystem::rename(m_file, old, error);
    if (error)
        SayOnce(m_saidOldLinesLost, "Cannot keep the older lines of " + m_file.string() + " as " + old.string() + " (" + error.message() + "); starting it afresh without them");
    Open(error ? std::ios::trunc : std::ios::app);
    if (!IsOpen())
        SayOnce(m_saidNotReopened, "Cannot open " + m_file.string() + " again after starting it afresh; its later lines are not kept");
}

void RotatingFile::AppendLine(const std::string& line)
{
    if (!IsOpen())
        return;
    // With a limit of 100 and 90 bytes written, a line of 9 characters still fits with its
    // newline; one of 10 rotates. An empty file is never rotated, so an overlong line is written
    // whole.
    if (m_size > 0 && m_size + line.size() + 1 > m_limit) {
        Rotate();
        if (!IsOpen())
            return;
    }
    m_out << line << '\n'
          << std::flush;
    m_size += line.size() + 1;
}

}
