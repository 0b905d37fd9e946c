#pragma once
// How the window's picture is made. The desktop draws in software into the window's own framebuffer:
// flat shapes and text need no graphics card, and the window opens far faster than with OpenGL. A
// browser's software framebuffer ignores the device's pixel ratio, so there the page's WebGL canvas
// draws, sharp at the phone's full resolution.
namespace brimoza {

bool DrawsInSoftware();

}
