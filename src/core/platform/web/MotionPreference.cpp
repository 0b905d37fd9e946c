#include "core/platform/MotionPreference.h"
#include <emscripten.h>

namespace brimoza {

// Under node (the level checker) there is no window to ask, and so no preference.
bool SystemPrefersReducedMotion()
{
    return EM_ASM_INT({
        return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
                && window.matchMedia('(prefers-reduced-motion: reduce)').matches
            ? 1
            : 0;
    }) != 0;
}

}
