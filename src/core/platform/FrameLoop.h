#pragma once
// Who drives the frames. On the desktop the game owns its loop and paces it itself. In a browser the
// page owns it: each frame is one call from the browser's frame callback, and the call that starts
// the loop never returns, so whatever the frames use must live on the heap.
#include <functional>

namespace brimoza {

// Calls `frame` once a frame until it returns false; `pace` runs after each frame where the game
// paces itself (the desktop), and never where the browser does.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> pace);

}
