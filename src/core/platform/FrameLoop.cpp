/*
 * Alternates frame and pace; a frame returning false ends it unpaced.
 */
#include "core/platform/FrameLoop.h"

namespace brimoza {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> pace)
{
    while (frame())
        pace();
}

}
