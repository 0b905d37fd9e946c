#include "core/platform/Persistence.h"
#include "core/Runtime.h"
#include <emscripten.h>

namespace brimoza {

// Storage.js, the page's storage script, copies the data folder to the browser's IndexedDB in the
// background; it answers 1 the first time it finds that the browser refuses to keep anything.
void PersistDataFolder()
{
    bool refusedNow = EM_ASM_INT({ return Module.brimozaStorage.persist(); }) != 0;
    if (refusedNow && Runtime::Exists())
        World().Log().Write("Storage: this browser keeps no data for the game (private mode?); "
                            "progress lasts until the page is closed");
}

}
