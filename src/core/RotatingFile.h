#pragma once
// A file of lines that the game appends to for as long as it is played. At its size limit it is
// renamed to NAME.1 (replacing an older one) and started afresh, so that at most twice the limit
// is ever kept on the device. Where NAME.1 cannot be replaced (a folder of that name, say), the
// file is started afresh all the same and the older lines are lost, which is said once on
// standard error: a log that kept growing would fill the device.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace brimoza {

class RotatingFile {
public:
    static constexpr std::uintmax_t DefaultLimit = 1024 * 1024;

    RotatingFile() = default;
    explicit RotatingFile(std::filesystem::path file, std::uintmax_t limit = DefaultLimit);

    bool IsOpen() const { return m_out.is_open() && m_out.good(); }
    void AppendLine(const std::string& line);

private:
    void Open(std::ios::openmode mode);
    void Rotate();
    void SayOnce(bool& said, const std::string& what);

    std::filesystem::path m_file;
    std::uintmax_t m_limit { DefaultLimit };
    std::uintmax_t m_size { 0 };
    std::ofstream m_out;
    bool m_saidOldLinesLost { false };
    bool m_saidNotReopened { false };
};

}
