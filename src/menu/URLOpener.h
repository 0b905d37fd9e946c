#pragma once
#include "core/Component.h"
#include <string>

namespace brimoza {

// Opens a web address of the scene (the privacy page) in the system browser: http and https only.
// When no browser can be started, the information panel says so and shows the address.
class URLOpener : public Component {
public:
    void OpenURL(const std::string& URL);
};

}
