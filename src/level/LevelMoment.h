#pragma once
#include "core/Vector.h"

namespace brimoza {

// A moment of a level that its replay keeps, on the level's count of fixed steps: steps taken since
// the level scene was loaded (none run before it starts, and none while the game stands paused), the
// first being 1. The level's physics moves only on fixed steps, so a launch at the same step along
// the same direction flies the same flight.
struct LevelMoment {
    enum class Kind {
        Started,
        Launched,
        Won,
        Failed,
        Paused,
        Resumed,
        Restarted,
        Left
    };
    Kind kind { Kind::Started };
    int step { 0 };
    Vec2 direction {};   // Launched: the direction the ball took, as it held it
    int ball { 0 };      // Started: the skin that was spawned
};

}
