#pragma once
#include "core/Runtime.h"

namespace brimoza {

// The scene's main camera with the night sky under everything: its picture and drifting motes, and
// the Background that themes both. It returns the camera.
Entity& BuildSkyCamera(Runtime& runtime);

}
