/*
 * Settles which folder a run keeps its progress in, creates it if needed and takes its lock before
 * anything is stored there. When there is no folder, or it cannot be created or locked, dataDir
 * stays empty and play goes on in memory. A folder held by another copy also leaves dataDir empty,
 * but sets inUse.
 */
#include "app/GameDataFolder.h"
#include <ostream>
#include <system_error>

namespace brimoza {

namespace {
constexpr const char* OnMemory = "; playing without saving progress";
}

GameDataFolder OpenGameDataFolder(const std::optional<std::filesystem::path>& requested, std::ostream& err)
{
    GameDataFolder opened;
    std::optional<std::filesystem::path> folder = requested ? requested : DefaultDataFolder();
    if (!folder) {
        err << "There is no home folder to keep progress in (pass --data-dir DIR)" << OnMemory << '\n';
        return opened;
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) {
        err << "Cannot create the data folder " << folder->string() << ": " << error.message() << OnMemory << '\n';
        return opened;
    }
    DataFolderLock lock(*folder);
    if (lock.GetState() == DataFolderLock::State::InUse) {
        err << "Brimoza is already running with the data folder " << folder->string() << '\n';
        opened.inUse = true;
        return opened;
    }
    if (lock.GetState() == DataFolderLock::State::Failed) {
        err << "Cannot write to the data folder " << folder->string() << ": " << lock.Error() << OnMemory << '\n';
        return opened;
    }
    // The folder and its lock are filled in together, so a caller that gets a folder also holds
    // it.
    opened.dataDir = folder;
    opened.lock = std::move(lock);
    return opened;
}

}
