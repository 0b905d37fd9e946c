#pragma once
#include "core/Component.h"
#include <string>

namespace brimoza {

// Opens a web address of the scene (the privacy page) in the system browser: http and https only.
class URLOpener : public Component {
public:
    void OpenURL(const std::string& URL);
};

}
