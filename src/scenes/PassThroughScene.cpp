/*
 * Builds a scene of one entity, whose ShowInterstitial component does the work.
 */
#include "core/Entity.h"
#include "core/Runtime.h"
#include "flow/ShowInterstitial.h"
#include "scenes/Scenes.h"

namespace brimoza {

void BuildPassThroughScene(Runtime& runtime) { runtime.Create("ShowInterstitial").Add<ShowInterstitial>(); }

}
