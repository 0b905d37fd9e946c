/*
 * Does the file work around a store's database: syncing it to disk, explaining a broken link,
 * setting a damaged file aside and finding such copies again, and making a temporary copy to read.
 * The database's companion files, whose names are its own plus a suffix, are copied along with it,
 * since SQLite may hold part of the data there. Failures come back as return values or error
 * codes.
 */
#include "core/store/StoreFiles.h"
#include <algorithm>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace brimoza {

namespace fs = std::filesystem;

namespace {
constexpr const char* DamagedSuffix = ".damaged";

fs::path Beside(const fs::path& file, const std::string& name) { return file.parent_path() / name; }

// Anything under the name, a dangling link included, is never written over.
bool Taken(const fs::path& name)
{
    std::error_code unknown;
    return fs::exists(fs::symlink_status(name, unknown));
}

// Copies `from` to `to` when `from` is there; false with `error` set when it is there and the copy fails.
bool CopyIfThere(const fs::path& from, const fs::path& to, std::error_code& error)
{
    if (!Taken(from))
        return true;
    // Without an overwrite option copy_file fails when the target exists, so nothing is replaced.
    return fs::copy_file(from, to, error);
}
}

bool SyncToDisk(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

fs::path Companion(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

std::optional<std::string> LinkProblem(const fs::path& file)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file, error)))
        return std::nullopt;
    // status follows the link where symlink_status looked at the link itself, so this asks whether
    // the target is there.
    if (fs::exists(fs::status(file, error)))
        return std::nullopt;
    if (error == std::errc::too_many_symbolic_link_levels)
        return "it is a symbolic link that leads round in a loop";
    // A separate code, so that reading the link does not overwrite the reason the message ends
    // with.
    std::error_code unread;
    fs::path target = fs::read_symlink(file, unread);
    return "it is a symbolic link to " + target.string() + ", which cannot be reached (" + error.message() + ")";
}

std::optional<fs::path> SetAsideDamaged(const fs::path& file, const fs::path& real, std::error_code& error)
{
    const std::string base = file.filename().string() + DamagedSuffix;
    fs::path copy = Beside(file, base);
    // For store.db the names tried are store.db.damaged, store.db.damaged.2, then .3. A name whose
    // log name is taken is passed over too, as the log may be copied next to it.
    for (int number = 2; Taken(copy) || Taken(Companion(copy, "-wal")); ++number)
        copy = Beside(file, base + "." + std::to_string(number));
    // The copy must be on the disk before the damaged file is replaced.
    // An empty log (one the store's own opening made) holds nothing to keep.
    std::error_code unsized;
    // When the size cannot be read, file_size returns its largest value, so the log counts as
    // filled and is copied rather than silently left out.
    const bool log = Taken(Companion(real, "-wal")) && fs::file_size(Companion(real, "-wal"), unsized) > 0;
    if (fs::copy_file(real, copy, error) && (!log || fs::copy_file(Companion(real, "-wal"), Companion(copy, "-wal"), error))) {
        if (SyncToDisk(copy) && (!Taken(Companion(copy, "-wal")) || SyncToDisk(Companion(copy, "-wal"))))
            return copy;
        error = std::error_code(errno, std::generic_category());
    }
    std::error_code ignored;
    // A half-made copy must not stay, or DamagedCopies would list it.
    fs::remove(copy, ignored);
    fs::remove(Companion(copy, "-wal"), ignored);
    return std::nullopt;
}

std::vector<fs::path> DamagedCopies(const fs::path& file)
{
    std::vector<fs::path> copies;
    const std::string base = file.filename().string() + DamagedSuffix;
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // At least one digit must follow the dot: store.db.damaged.2 counts, store.db.damaged-wal
        // and store.db.damaged.2-wal do not.
        bool numbered = name.size() > base.size() + 1 && name[base.size()] == '.'
            && std::all_of(name.begin() + static_cast<long>(base.size()) + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (name.starts_with(base) && (name == base || numbered))
            copies.push_back(entry->path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

ScratchCopy::ScratchCopy(const fs::path& file)
{
    std::error_code error;
    m_folder = fs::temp_directory_path(error) / ("brimoza-store-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device {}()));
    const fs::path copy = m_folder / file.filename();
    // create_directory gives false for a folder that already exists, so m_made marks a folder made
    // here, and the destructor removes no other.
    m_made = !error && fs::create_directory(m_folder, error);
    if (m_made && fs::copy_file(file, copy, error)
        && CopyIfThere(Companion(file, "-wal"), Companion(copy, "-wal"), error)
        && CopyIfThere(Companion(file, "-journal"), Companion(copy, "-journal"), error))
        m_copy = copy;
    else
        m_error = "cannot copy it to a temporary folder to read: " + error.message();
}

ScratchCopy::~ScratchCopy()
{
    std::error_code ignored;
    if (m_made)
        fs::remove_all(m_folder, ignored);
}

}
