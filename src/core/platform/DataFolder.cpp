#include "core/platform/DataFolder.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace brimoza {

namespace {
bool IsSet(const char* value) { return value && *value; }

const char* HomeFromPasswordFile()
{
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : nullptr;
}
}

std::optional<std::filesystem::path> ResolveDataFolder(const char* xdgDataHome, const char* home)
{
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "brimoza";
    if (IsSet(home))
        return std::filesystem::path(home) / ".local" / "share" / "brimoza";
    return std::nullopt;
}

std::optional<std::filesystem::path> DefaultDataFolder()
{
    const char* home = std::getenv("HOME");
    return ResolveDataFolder(std::getenv("XDG_DATA_HOME"), IsSet(home) ? home : HomeFromPasswordFile());
}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder)
{
    // The lock is on the folder itself, not on a file in it: a lock file can be deleted while the
    // game runs, and the next copy would lock a fresh one. A folder opened for reading also takes a
    // lock on a read-only disk. Close-on-exec: a browser started for a web address must not
    // inherit the lock and keep the folder locked after the game has quit.
    m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
        return;
    }
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Held;
        return;
    }
    const int reason = errno;
    m_state = reason == EWOULDBLOCK ? State::InUse : State::Failed;
    m_error = reason == EWOULDBLOCK ? "another process holds " + folder.string()
                                    : "cannot lock " + folder.string() + ": " + std::strerror(reason);
    Release();
}

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_state(std::exchange(other.m_state, State::Failed))
    , m_error(std::move(other.m_error))
{
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::Failed);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void DataFolderLock::Release()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

}
