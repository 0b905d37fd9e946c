#pragma once
#include "core/Component.h"

namespace brimoza {

// Sits in the pass-through scene: on its first frame it either asks for the interstitial that the
// running scene change is due, or lets the scene change go on at once.
class ShowInterstitial : public Component {
public:
    void OnFirstFrame() override;
};

}
