#include "core/platform/Persistence.h"
#include <cstdlib>
#include <emscripten.h>

namespace brimoza {

namespace {
// Storage.js, the page's storage script, copies the data folder to the browser's IndexedDB in the
// background. It answers why this page's writes will not last the first time it finds that out,
// else null.
EM_JS(char*, TakeStorageRefusal, (), {
    var refusal = Module.brimozaStorage.persist();
    if (refusal === null) return 0;
    var size = lengthBytesUTF8(refusal) + 1;
    var text = _malloc(size);
    stringToUTF8(refusal, text, size);
    return text;
});

EM_JS(bool, OpenElsewhere, (), { return !!(Module.brimozaStorage && Module.brimozaStorage.openElsewhere()); });

// The browser decides, without asking or by asking the player; either way the game plays on. A site
// already kept is not asked again.
EM_JS(void, AskForPersistentStorage, (), {
    if (typeof navigator === 'undefined' || !navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function (kept) {
        if (kept) return;
        return navigator.storage.persist().then(function (granted) {
            console.log('Brimoza: the browser ' + (granted ? 'keeps' : 'may clear') + ' the saved progress when space runs short');
        });
    }).catch(function (error) { console.warn('Brimoza: cannot ask the browser to keep the progress: ' + error); });
});

bool g_askedToKeep { false };
}

std::optional<std::string> PersistDataFolder()
{
    char* refusal = TakeStorageRefusal();
    if (!refusal)
        return std::nullopt;
    std::string why(refusal);
    std::free(refusal);
    return why;
}

bool DataFolderKeptElsewhere() { return OpenElsewhere(); }

void AskToKeepDataFolder()
{
    if (g_askedToKeep)
        return;
    g_askedToKeep = true;
    AskForPersistentStorage();
}

}
