#include "core/platform/TextFile.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimoza {

namespace {
// Only a plain file ends: a named pipe waits for a writer for ever, and a device may never stop.
const char* NotAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    return "is not a plain file";
}

std::string TooLarge(std::size_t limit) { return "is larger than " + std::to_string(limit / 1024) + " KB"; }

std::string CannotRead() { return std::string("cannot be read: ") + std::strerror(errno); }

// Reads what is left of an open plain file, up to one byte past the limit, which tells a file of
// exactly the limit from a longer one (a file may grow while it is read).
TextFileRead ReadUpTo(int fd, std::size_t expected, std::size_t limit)
{
    std::string text;
    text.reserve(std::min(expected, limit) + 1);
    char chunk[64 * 1024];
    while (text.size() <= limit) {
        ssize_t step = read(fd, chunk, std::min(sizeof chunk, limit + 1 - text.size()));
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return { std::nullopt, CannotRead() };
        if (step == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(step));
    }
    if (text.size() > limit)
        return { std::nullopt, TooLarge(limit) };
    return { std::move(text), {} };
}
}

TextFileRead ReadTextFile(const std::filesystem::path& file, std::size_t limit)
{
    // The kind is asked twice: of the name before opening, so that no device is opened at all, and
    // of what was opened, which the name may no longer be. Opened without waiting, so that a pipe
    // put there since is refused instead of waiting for a writer.
    struct stat kind { };
    if (stat(file.c_str(), &kind) != 0)
        return { std::nullopt, CannotRead() };
    if (const char* notAFile = NotAFile(kind.st_mode))
        return { std::nullopt, notAFile };
    if (static_cast<std::uintmax_t>(kind.st_size) > limit)
        return { std::nullopt, TooLarge(limit) };
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return { std::nullopt, CannotRead() };
    TextFileRead read;
    if (fstat(fd, &kind) != 0)
        read.error = CannotRead();
    else if (const char* notAFile = NotAFile(kind.st_mode))
        read.error = notAFile;
    else
        read = ReadUpTo(fd, static_cast<std::size_t>(kind.st_size), limit);
    close(fd);
    return read;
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
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return "cannot make a new file next to it: " + std::string(std::strerror(errno));
    // The new file takes the old one's permissions, not mkstemp's owner-only ones.
    struct stat old { };
    std::string error;
    if (stat(file.c_str(), &old) == 0 && fchmod(fd, old.st_mode & 07777) != 0)
        error = std::strerror(errno);
    if (error.empty())
        error = WriteAll(fd, text);
    if (close(fd) != 0 && error.empty())
        error = std::strerror(errno);
    if (error.empty() && std::rename(temporary.c_str(), file.c_str()) != 0)
        error = std::strerror(errno);
    if (!error.empty())
        std::remove(temporary.c_str());
    return error;
}

namespace {
// The name mkstemp gives a new file for NAME: ".NAME." and six letters or digits.
bool IsUnfinishedReplacement(const std::string& name)
{
    constexpr std::size_t Suffix = 6;
    if (name.size() < 3 + Suffix || name[0] != '.' || name[name.size() - Suffix - 1] != '.')
        return false;
    return std::all_of(name.end() - Suffix, name.end(), [](unsigned char c) { return std::isalnum(c); });
}
}

std::vector<std::filesystem::path> RemoveUnfinishedReplacements(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> removed;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && IsUnfinishedReplacement(entry.path().filename().string())
            && std::filesystem::remove(entry.path(), error))
            removed.push_back(entry.path());
    return removed;
}

}
