#include "core/platform/MotionPreference.h"

namespace brimoza {

// A desktop has no one place that says it; the game's own setting is the player's say here.
bool SystemPrefersReducedMotion() { return false; }

}
