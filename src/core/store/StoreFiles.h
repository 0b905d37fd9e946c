#pragma once
// The files around a store, handled without SQLite: its journals, the link it may be, the copy of a
// damaged file set aside for the player, and a private copy to read from where nothing may be written.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace brimoza {

// `prefs.sqlite` with "-wal", "-shm" or "-journal" after it.
std::filesystem::path Companion(const std::filesystem::path& file, const char* suffix);

// Makes what was written to a file, or the names in a folder, last through a power cut.
bool SyncToDisk(const std::filesystem::path& path);

// Why a store file that is a symbolic link cannot be opened (a loop, or a target that is not there).
std::optional<std::string> LinkProblem(const std::filesystem::path& file);

// Copies the store `real` (and its write-ahead log, under the name SQLite looks for beside it) byte
// for byte to the first free `<file>.damaged`, `<file>.damaged.2`, ... beside `file`. None and
// `error` set when the copy could not be made whole; no part of one is left behind.
std::optional<std::filesystem::path> SetAsideDamaged(
    const std::filesystem::path& file, const std::filesystem::path& real, std::error_code& error);

// The copies SetAsideDamaged made beside `file`, in the order of their names.
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& file);

// A copy of a store and its journals in a private temporary folder, removed with the folder when this
// goes: a log that cannot be read in place (no shared-memory file can be made beside it) reads there.
class ScratchCopy {
public:
    explicit ScratchCopy(const std::filesystem::path& file);
    ~ScratchCopy();
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    // Empty when the copy could not be made; Error() says why.
    const std::optional<std::filesystem::path>& File() const { return m_copy; }
    const std::string& Error() const { return m_error; }

private:
    std::filesystem::path m_folder;
    bool m_made { false };   // only a folder this made is removed
    std::optional<std::filesystem::path> m_copy;
    std::string m_error;
};

}
