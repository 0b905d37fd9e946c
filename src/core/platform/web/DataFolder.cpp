#include "core/platform/DataFolder.h"

namespace brimoza {

// In a browser the data folder is the page's own storage, mounted by Storage.js.
std::optional<std::filesystem::path> ResolveDataFolder(const char*, const char*) { return "/data"; }

std::optional<std::filesystem::path> DefaultDataFolder() { return "/data"; }

// Each page has its own copy of the folder in memory; which one writes it back is settled by the
// page's Web Lock in Storage.js, before the game starts (DataFolderKeptElsewhere).
DataFolderLock::DataFolderLock(const std::filesystem::path&)
    : m_state(State::Held)
{
}

DataFolderLock::~DataFolderLock() = default;

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept = default;

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept = default;

// Nothing is ever opened here.
void DataFolderLock::Release() { m_fd = m_fd >= 0 ? -1 : m_fd; }

}
