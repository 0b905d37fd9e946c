/*
 * Answers prefs requests from prefs.sqlite in the data folder. Reading and writing go separate
 * ways: a read takes no folder lock and gives up early when the file does not exist, while a write
 * creates the folder, takes its lock and then changes the store. Both end in 0 or 1 and explain
 * failures on err.
 */
#include "app/PrefsCommand.h"
#include "core/platform/DataFolder.h"
#include "core/store/KeyValueStore.h"
#include <ostream>
#include <system_error>

namespace brimoza {

namespace {
// The store keeps a callback that holds err by reference, so err must outlive the store.
KeyValueStore OpenStore(const std::filesystem::path& file, std::ostream& err)
{
    return KeyValueStore(file, [&err](const std::string& message) { err << message << '\n'; });
}

int Read(const std::filesystem::path& file, const PrefsRequest& request, std::ostream& out, std::ostream& err)
{
    // Looking must not leave an empty store behind in a folder the game never used.
    if (!std::filesystem::exists(file)) {
        if (request.action == PrefsRequest::Action::Print) {
            out << "{}\n";
            return 0;
        }
        err << "Nothing is stored under \"" << request.key << "\": there is no " << file.string() << '\n';
        return 1;
    }
    // A store that can only be read (a read-only disk) still answers.
    KeyValueStore store = OpenStore(file, err);
    if (store.GetHealth() == KeyValueStore::Health::NotRead)
        return 1;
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
    // Text is printed bare, without JSON quotes, so a shell script can use it directly. Stored
    // text 7 and the number 7 therefore look the same here, while Print keeps them apart as "7"
    // and 7.
    out << (found->is_string() ? found->get<std::string>() : found->dump()) << '\n';
    return 0;
}

void Apply(KeyValueStore& store, const PrefsRequest& request)
{
    // The last branch takes whatever is not a set, so Apply may be reached only when
    // request.Writes() holds: a Print or Get here would delete the key.
    if (request.action == PrefsRequest::Action::SetInt)
        store.SetInt(request.key, request.number);
    else if (request.action == PrefsRequest::Action::SetString)
        store.SetString(request.key, request.text);
    else
        store.DeleteKey(request.key);
}

int Write(const std::filesystem::path& dataDir, const PrefsRequest& request, std::ostream& err)
{
    std::error_code error;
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
    // Declared after the lock, so it is destroyed before it and the folder is still held while the
    // store closes.
    KeyValueStore store = OpenStore(dataDir / "prefs.sqlite", err);
    Apply(store, request);
    // Asked after Apply, so the answer covers the state in which the change left the store.
    if (!store.IsPersistent()) {
        err << "The change was not saved\n";
        return 1;
    }
    return 0;
}
}

int RunPrefsCommand(const std::filesystem::path& dataDir, const PrefsRequest& request, std::ostream& out, std::ostream& err)
{
    if (request.Writes())
        return Write(dataDir, request, err);
    return Read(dataDir / "prefs.sqlite", request, out, err);
}

}
