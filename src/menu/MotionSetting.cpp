/*
 * Keeps the choice of less motion under one stored key; only a missing key, not a stored 0, defers
 * to the system.
 */
#include "menu/MotionSetting.h"
#include "core/Runtime.h"
#include "core/platform/MotionPreference.h"
#include "core/store/KeyValueStore.h"

namespace brimoza {

bool MotionSetting::IsReduced()
{
    KeyValueStore& store = World().Store();
    if (!store.HasKey(ReducedMotion))
        return SystemPrefersReducedMotion();
    return store.GetInt(ReducedMotion) == 1;
}

void MotionSetting::SetReduced(bool reduced) { World().Store().SetInt(ReducedMotion, reduced ? 1 : 0); }

}
