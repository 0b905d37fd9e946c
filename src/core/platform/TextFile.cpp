#include "core/platform/TextFile.h"
#include <cerrno>
#include <cstring>
#include <fstream>

namespace brimoza {

TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t limit)
{
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return { std::nullopt, "is a folder, not a file" };
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return { std::nullopt, std::string("cannot be read: ") + std::strerror(errno) };
    // One byte past the limit tells a file of exactly the limit from a longer one.
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad())
        return { std::nullopt, std::string("cannot be read: ") + std::strerror(errno) };
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit)
        return { std::nullopt, "is larger than " + std::to_string(limit / 1024) + " KB" };
    return { std::move(text), {} };
}

}
