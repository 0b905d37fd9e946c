#include "core/platform/FrameLoop.h"
#include <emscripten.h>

namespace brimoza {

namespace {
// Outlives the call that started the loop, which the browser unwinds.
std::function<bool()> g_frame;

void OneFrame()
{
    if (!g_frame())
        emscripten_cancel_main_loop();
}
}

void RunFrameLoop(std::function<bool()> frame, std::function<void()>)
{
    g_frame = std::move(frame);
    // 0 frames a second: the browser's own frame callback, in step with the display.
    emscripten_set_main_loop(OneFrame, 0, true);
}

}
