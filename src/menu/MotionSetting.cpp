#include "menu/MotionSetting.h"
#include "core/Runtime.h"
#include "core/platform/MotionPreference.h"
#include "core/store/KeyValueStore.h"

namespace brimoza {

bool MotionSetting::IsReduced()
{
    KeyValueStore& store = World().Store();
    if (!store.HasKey(REDUCED_MOTION))
        return SystemPrefersReducedMotion();
    return store.GetInt(REDUCED_MOTION) == 1;
}

void MotionSetting::SetReduced(bool reduced) { World().Store().SetInt(REDUCED_MOTION, reduced ? 1 : 0); }

}
