#include "core/platform/Network.h"
#include <emscripten.h>

namespace brimoza {

// The browser knows whether it is online; there is no interface folder to read.
bool IsNetworkReachable() { return EM_ASM_INT({ return typeof navigator === 'undefined' || navigator.onLine ? 1 : 0; }) != 0; }

bool AnyInterfaceUp(const std::filesystem::path&) { return IsNetworkReachable(); }

}
