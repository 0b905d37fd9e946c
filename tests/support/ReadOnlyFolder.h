#pragma once
// Makes a folder and the files in it unwritable for as long as this lives, as a read-only mount
// would. Root writes through permissions, so for root the files and the folder are marked immutable
// instead; where the file system cannot do that, `Works()` is false and the test should skip.
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace brimoza::testing {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            m_paths.push_back(entry.path());
        m_paths.push_back(folder);   // last, so the files are changed before the folder is closed
        m_works = true;
        for (const auto& path : m_paths)
            m_works = SetWritable(path, false) && m_works;
    }
    ~ReadOnlyFolder()
    {
        for (auto path = m_paths.rbegin(); path != m_paths.rend(); ++path)
            SetWritable(*path, true);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Works() const { return m_works; }

private:
    static bool SetWritable(const std::filesystem::path& path, bool writable)
    {
        if (geteuid() != 0) {
            std::error_code error;
            auto write = std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write;
            std::filesystem::permissions(path, write, writable ? std::filesystem::perm_options::add : std::filesystem::perm_options::remove, error);
            return !error;
        }
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = writable ? flags & ~FS_IMMUTABLE_FL : flags | FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::vector<std::filesystem::path> m_paths;
    bool m_works { false };
};

}
