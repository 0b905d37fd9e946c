#pragma once
// Where the game keeps its progress, and the guard that keeps two copies of the game from writing it
// at once: two processes on one SQLite store and one debug log would interleave their saves.
#include <filesystem>
#include <optional>
#include <string>

namespace brimoza {

// $XDG_DATA_HOME/brimoza, else ~/.local/share/brimoza; none when there is no home folder at all.
std::optional<std::filesystem::path> DefaultDataFolder();
// The same rule on given values, so it can be checked without touching the environment. Null or
// empty values count as unset, and so does a relative XDG_DATA_HOME, as the XDG rules ask.
std::optional<std::filesystem::path> ResolveDataFolder(const char* xdgDataHome, const char* home);

// An exclusive lock on the folder itself, held until this object goes. The kernel drops it when
// the process ends, however it ends, so a crash never leaves the folder locked.
class DataFolderLock {
public:
    enum class State {
        Held,
        InUse,
        Failed
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State GetState() const { return m_state; }
    // Why the lock is not held: another process holds it, or the folder cannot be opened.
    const std::string& Error() const { return m_error; }

private:
    void Release();

    int m_fd { -1 };
    State m_state { State::Failed };
    std::string m_error;
};

}
