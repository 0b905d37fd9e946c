#include "core/audio/QuietSoundLibraries.h"

namespace brimoza {

// A browser's sound prints nothing to a terminal: there is nothing to quiet.
void QuietSoundLibraries() { }

std::vector<std::string> TakeSoundLibraryLines() { return {}; }

}
