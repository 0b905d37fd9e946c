#pragma once
#include "core/Vector.h"
#include <optional>

namespace brimoza {

class Runtime;

// The screen point 3 world units from the level's aim origin at `degrees` (0 to the right,
// counter-clockwise): where a finger aims in that direction. None outside a level.
std::optional<Vec2> AimPoint(float degrees);

// Holds the pointer on that point for `frames` frames, then lets go and runs one more frame, so that
// the launcher hands the direction to the ball.
bool AimAndRelease(Runtime& runtime, float degrees, int frames);

}
