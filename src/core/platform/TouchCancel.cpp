#include "core/platform/TouchCancel.h"

namespace brimoza {

// On the desktop SDL2 hears of no cancelled touch at all: what takes a touch away there is a window
// that loses the focus or is hidden, which the window's own events tell.
bool WasLiftCancelled(std::int64_t) { return false; }

}
