#pragma once
#include <string>

namespace brimoza {

// Opens an http or https address in the desktop's browser. Anything else (file:, javascript:, an
// address with spaces or control characters) is refused and logged, so a bad link in a store page
// or an advert can never run a local program. Headless runs only log the address.
bool OpenWebAddress(const std::string& url);

}
