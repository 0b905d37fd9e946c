#include "core/platform/TouchCancel.h"
#include <emscripten.h>

namespace brimoza {

// The page counts the browser's touchcancel events per finger (TouchCancel.js); SDL's lifted finger
// for each of them arrives in the same order, so every lift asked about takes one count.
bool WasLiftCancelled(std::int64_t finger)
{
    return EM_ASM_INT({ return Module.brimozaTakeCancelledTouch ? Module.brimozaTakeCancelledTouch($0) : 0; },
               static_cast<double>(finger))
        != 0;
}

}
