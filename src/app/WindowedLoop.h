#pragma once

namespace brimoza {

class Runtime;

// Plays the game in a window until it is closed; returns the process's exit code. The primary finger
// (or the mouse, which SDL is told to report as a finger) drives the runtime's pointer.
// With BRIMOZA_REPORT_FIRST_FRAME set, prints how long the first frame took to reach the screen.
int RunWindowed(Runtime& runtime);

}
