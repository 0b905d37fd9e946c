/*
 * Reads a file into memory up to a limit, and replaces one through a temporary sibling renamed
 * into place. Both report failures as text. A read that fails has no text, while a replacement
 * that succeeds returns an empty string.
 */
#include "core/platform/TextFile.h"
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <unistd.h>

namespace brimoza {

TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t limit)
{
    std::error_code error;
    // Linux lets a folder be opened for reading, so this has to be asked before the stream is
    // tried.
    if (std::filesystem::is_directory(file, error))
        return { std::nullopt, "is a folder, not a file" };
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return { std::nullopt, std::string("cannot be read: ") + std::strerror(errno) };
    // One byte past the limit tells a file of exactly the limit from a longer one.
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end early sets eofbit and failbit but not badbit, so a file shorter than the
    // buffer passes here.
    if (in.bad())
        return { std::nullopt, std::string("cannot be read: ") + std::strerror(errno) };
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit)
        return { std::nullopt, "is larger than " + std::to_string(limit / 1024) + " KB" };
    return { std::move(text), {} };
}

namespace {
std::string WriteAll(int fd, const std::string& text)
{
    for (std::size_t written = 0; written < text.size();) {
        ssize_t step = write(fd, text.data() + written, text.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so EIO is reported; carrying on could loop forever.
        if (step <= 0)
            return std::strerror(step < 0 ? errno : EIO);
        written += static_cast<std::size_t>(step);
    }
    return fsync(fd) == 0 ? std::string() : std::strerror(errno);
}
}

std::string ReplaceFileContent(const std::filesystem::path& file, const std::string& text)
{
    std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    // mkstemp puts the name it chose over the X's in temporary, which the rename and the removal
    // below rely on.
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return "cannot make a new file next to it: " + std::string(std::strerror(errno));
    // The new file takes the old one's permissions, not mkstemp's owner-only ones.
    struct stat old {};
    std::string error;
    if (stat(file.c_str(), &old) == 0 && fchmod(fd, old.st_mode & 07777) != 0)
        error = std::strerror(errno);
    if (error.empty())
        error = WriteAll(fd, text);
    // Closed even after a failure, so the descriptor does not leak; the first error is the one
    // kept.
    if (close(fd) != 0 && error.empty())
        error = std::strerror(errno);
    if (error.empty() && std::rename(temporary.c_str(), file.c_str()) != 0)
        error = std::strerror(errno);
    if (!error.empty())
        std::remove(temporary.c_str());
    return error;
}

}
