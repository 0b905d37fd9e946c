#pragma once
// How the window's picture is made. The desktop draws in software into the window's own framebuffer:
// flat shapes and text need no graphics card, and the window opens far faster than with OpenGL. A
// browser's software framebuffer ignores the device's pixel ratio, so there the page's WebGL canvas
// draws, sharp at up to twice the page's CSS size. Its pixels are kept from frame to frame (Drawing.js),
// so that only what changed is drawn again, as on the desktop.
namespace brimoza {

bool DrawsInSoftware();

}
