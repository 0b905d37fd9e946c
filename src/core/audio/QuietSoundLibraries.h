#pragma once
// OpenAL Soft and the ALSA library under it print their complaints straight to standard error: on a
// machine without a sound card that is a screenful of lines before the game's own one about playing
// silent. OpenAL is kept quiet (ALSOFT_LOGLEVEL, unless set in the environment: a developer after
// its lines sets it), and ALSA's lines are kept for the debug log.
#include <string>
#include <vector>

namespace brimoza {

// Before OpenAL is first used.
void QuietSoundLibraries();

// What ALSA reported since the last call, oldest first. ALSA may report from OpenAL's own thread, so
// the lines wait here for the game's thread to take them.
std::vector<std::string> TakeSoundLibraryLines();

}
