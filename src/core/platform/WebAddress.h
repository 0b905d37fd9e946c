#pragma once
#include <functional>
#include <string>

namespace brimoza {

class Component;

// Opens an http or https address in the desktop's browser. Anything else (file:, javascript:, an
// address with spaces or control characters) is refused and logged, so a bad link in a store page
// or an advert can never run a local program. Headless runs only log the address.
bool OpenWebAddress(const std::string& url);


// The same, for a screen that says so when no browser can be started for the address: `noBrowser`
// runs on the game's thread, at once when xdg-open itself cannot start, or from a routine of
// `watcher` once xdg-open has exited without opening one. Headless runs start nothing.
bool OpenWebAddress(const std::string& url, Component& watcher, std::function<void()> noBrowser);

}
