#pragma once
#include <string>

namespace brimoza {

// What the user answered when asked whether the app may track them across apps. A real network may
// report a value newer than the game knows; that arrives as Unknown.
enum class TrackingStatus {
    NotDetermined,
    Restricted,
    Denied,
    Authorized,
    Unknown
};

struct AdError {
    int code { 0 };
    std::string message;
    std::string ToString() const;
};

// What the game decides about the SDK before it starts it.
struct AdSdkSettings {
    bool privacyDialogEnabled = false;
    std::string userAgreementUrl;
};

}
