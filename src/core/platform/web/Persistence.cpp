#include "core/platform/Persistence.h"
#include <cstdlib>
#include <emscripten.h>

namespace brimoza {

namespace {
// Storage.js, the page's storage script, copies the data folder to the browser's IndexedDB in the
// background. It answers why the browser keeps nothing the first time it finds that out, else null.
EM_JS(char*, TakeStorageRefusal, (), {
    var refusal = Module.brimozaStorage.persist();
    if (refusal === null) return 0;
    var size = lengthBytesUTF8(refusal) + 1;
    var text = _malloc(size);
    stringToUTF8(refusal, text, size);
    return text;
});
}

std::optional<std::string> PersistDataFolder()
{
    char* refusal = TakeStorageRefusal();
    if (!refusal)
        return std::nullopt;
    std::string why = std::string("the browser keeps no data for this site: ") + refusal;
    std::free(refusal);
    return why;
}

}
