/*
 * Builds a scene of a single entity that carries the ShowInterstitial component.
 */
#include "ads/ShowInterstitial.h"
#include "core/Runtime.h"
#include "scenes/Scenes.h"

namespace brimoza {

void BuildPassThroughScene(Runtime& runtime) { runtime.Create("ShowInterstitial").Add<ShowInterstitial>(); }

}
