#include "menu/URLOpener.h"
#include "core/platform/WebAddress.h"

namespace brimoza {

void URLOpener::OpenURL(const std::string& URL) { OpenWebAddress(URL); }

}
