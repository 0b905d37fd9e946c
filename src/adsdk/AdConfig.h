#pragma once
// The SDK's own settings, which stand in for what a real network would decide on its servers: whether
// start-up works, how often an advert is available, how long loading and watching take, and what it
// knows about the user. Read from ads.json in the data folder when there is one, else from the
// defaults shipped in the assets.
#include "adsdk/AdTypes.h"
#include <functional>
#include <string>

namespace brimoza {

class Runtime;

struct AdConfig {
    bool initSucceeds { true };
    double fill { 1 };   // the share of loads that find an advert, 0 to 1
    double loadSeconds { 2 };
    double advertSeconds { 5 };
    int userAge { 18 };
    TrackingStatus tracking { TrackingStatus::Authorized };
    bool privacyDialog { true };
};

using AdConfigReport = std::function<void(const std::string& line)>;

// Every field that is missing keeps its default; every one that is wrong is reported, naming the
// file and the field, and keeps its default too.
AdConfig ParseAdConfig(const std::string& text, const std::string& fileName, const AdConfigReport& report);
AdConfig LoadAdConfig(const Runtime& runtime, const AdConfigReport& report);

// Whether load number `loadNumber` (from 0) finds an advert. Spread evenly and without randomness, so
// that a fill of 0.5 fails and succeeds in turn and a test can tell what the next load will do.
bool LoadIsFilled(int loadNumber, double fill);

}
