/*
 * Answers a preferences request against the store file in a data folder, with results on one
 * stream, problems on another and an exit status of 0 or 1. Looking opens an existing store
 * read-only and creates nothing. Changing makes the folder, takes its lock, opens the store for
 * writing, applies the request and then asks the store whether it is still persistent, since that
 * decides whether the change counts as saved.
 */
#include "app/PrefsCommand.h"
#include "core/platform/DataFolder.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StoreFiles.h"
#include "progress/SetAsideValues.h"
#include <ostream>
#include <system_error>

namespace brimoza {

namespace {
// The store keeps a reference to the error stream in its message callback, so the stream must
// outlive the store.
KeyValueStore OpenStore(const std::filesystem::path& file, std::ostream& err, KeyValueStore::Access access)
{
    return KeyValueStore(
        file, [&err](const std::string& message) { err << message << '\n'; }, access);
}

// Unreadable bytes are asked for first, because such a value has no number or text to measure. A
// number counts by its decimal digits: 1200 is 4 bytes, and -5 is 2.
std::size_t Size(const KeyValueStore& store, const std::string& key)
{
    if (std::optional<std::string> bytes = store.UnreadableBytes(key))
        return bytes->size();
    return store.HoldsInt(key) ? std::to_string(store.GetInt(key)).size() : store.GetString(key).size();
}

// Draws on two sources: values kept under keys inside the store, and damaged store files kept
// beside it. Finding neither is still a success.
int ListSetAside(const KeyValueStore& store, const std::filesystem::path& file, std::ostream& out)
{
    std::vector<std::string> keys = SetAsideKeys(store);
    std::vector<std::filesystem::path> copies = DamagedCopies(file);
    if (keys.empty() && copies.empty())
        out << "Nothing is set aside\n";
    for (const std::string& key : keys)
        out << key << ": what " << *SetAsideFrom(key) << " held, " << Size(store, key)
            << " bytes (brimoza prefs restore " << key << ")\n";
    for (const std::filesystem::path& copy : copies)
        out << copy.string() << ": a damaged store, as it was found\n";
    return 0;
}

int Read(const std::filesystem::path& file, const PrefsRequest& request, std::ostream& out, std::ostream& err)
{
    // Looking must not leave an empty store behind in a folder the game never used. A link where the
    // store should be is opened, so that the store says what is wrong with it.
    std::error_code unknown;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, unknown))) {
        if (request.action == PrefsRequest::Action::Print) {
            out << "{}\n";
            return 0;
        }
        // Damaged copies can remain after the store itself is gone, so the listing still runs,
        // with an empty store in memory standing for the missing file.
        if (request.action == PrefsRequest::Action::SetAside)
            return ListSetAside(KeyValueStore::InMemory(), file, out);
        err << "Nothing is stored under \"" << request.key << "\": there is no " << file.string() << '\n';
        return 1;
    }
    // A store that can only be read (a read-only disk) still answers, and looking changes nothing.
    KeyValueStore store = OpenStore(file, err, KeyValueStore::Access::ReadOnly);
    // Stops here so that an unread store is not presented as an empty one; the store's own
    // messages go to the error stream.
    if (store.GetHealth() == KeyValueStore::Health::NotRead)
        return 1;
    if (request.action == PrefsRequest::Action::SetAside)
        return ListSetAside(store, file, out);
    auto entries = store.ToJson();
    if (request.action == PrefsRequest::Action::Print) {
        out << entries.dump() << '\n';
        return 0;
    }
    auto found = entries.find(request.key);
    if (found == entries.end()) {
        err << "Nothing is stored under \"" << request.key << "\" in " << file.string() << '\n';
        return 1;
    }
    // Text is printed bare, without JSON quotes or escapes, so a script can use it directly; other
    // values are printed as JSON.
    out << (found->is_string() ? found->get<std::string>() : found->dump()) << '\n';
    return 0;
}

// The kept value goes back as it was stored; what its key holds now is kept aside in its turn, so a
// restore loses nothing and can itself be undone.
int Restore(KeyValueStore& store, const std::string& keptKey, std::ostream& out, std::ostream& err)
{
    std::optional<std::string> owner = SetAsideFrom(keptKey);
    // A kept value may itself be unreadable, so either form counts as present. A key that does not
    // name an owner is refused before anything changes.
    if (!owner || (!store.HasKey(keptKey) && !store.UnreadableBytes(keptKey))) {
        err << "Nothing is set aside under \"" << keptKey << "\" (brimoza prefs set-aside lists what is)\n";
        return 1;
    }
    std::optional<std::string> displaced;
    // This must come before the copy, which overwrites the owner's present value. An owner that
    // holds nothing leaves no displaced key to report.
    if (store.HasKey(*owner) || store.UnreadableBytes(*owner))
        displaced = SetAsideValue(store, *owner);
    store.CopyValue(keptKey, *owner);
    // Deleted only after the copy, since the kept key is the copy's source.
    store.DeleteKey(keptKey);
    // No success line is printed for a change that did not last; the caller explains the failure.
    if (!store.IsPersistent())
        return 1;
    out << "Restored " << *owner << " from " << keptKey;
    if (displaced)
        out << "; what it held is now under " << *displaced;
    out << '\n';
    return 0;
}

int Apply(KeyValueStore& store, const PrefsRequest& request, std::ostream& out, std::ostream& err)
{
    if (request.action == PrefsRequest::Action::Restore)
        return Restore(store, request.key, out, err);
    if (request.action == PrefsRequest::Action::SetInt)
        store.SetInt(request.key, request.number);
    else if (request.action == PrefsRequest::Action::SetString)
        store.SetString(request.key, request.text);
    else
        store.DeleteKey(request.key);
    return 0;
}

int Write(const std::filesystem::path& dataDir, const PrefsRequest& request, std::ostream& out, std::ostream& err)
{
    std::error_code error;
    // The folder has to exist before it can be locked. One that is already there is no error.
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        err << "Cannot create the data folder " << dataDir.string() << ": " << error.message() << '\n';
        return 1;
    }
    // A change under a running game would be overwritten by the game's own copy of the store.
    DataFolderLock lock(dataDir);
    if (lock.GetState() == DataFolderLock::State::InUse) {
        err << "Brimoza is already running with the data folder " << dataDir.string()
            << "; quit it before changing its preferences\n";
        return 1;
    }
    if (lock.GetState() == DataFolderLock::State::Failed) {
        err << "Cannot write to the data folder " << dataDir.string() << ": " << lock.Error() << '\n';
        return 1;
    }
    // Opened after the lock is held and, being declared later, closed before the lock is released.
    KeyValueStore store = OpenStore(dataDir / "prefs.sqlite", err, KeyValueStore::Access::ReadWrite);
    int applied = Apply(store, request, out, err);
    // Checked after the request is applied, because a write reports no failure of its own here. A
    // lost change returns 1 even when applying it returned 0.
    if (!store.IsPersistent()) {
        err << "The change was not saved\n";
        return 1;
    }
    return applied;
}
}

int RunPrefsCommand(const std::filesystem::path& dataDir, const PrefsRequest& request, std::ostream& out, std::ostream& err)
{
    if (request.Writes())
        return Write(dataDir, request, out, err);
    return Read(dataDir / "prefs.sqlite", request, out, err);
}

}
