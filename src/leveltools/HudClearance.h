#pragma once
// Keeps the level's play out from under its top bar: a wall, the gate or the launcher there would be
// hidden behind the pause, restart and hints buttons, the title or the speed-run clock.
#include "core/render/Camera.h"
#include "level/LevelFile.h"
#include <vector>

namespace brimoza {

struct HudArea {
    const char* name;
    WorldRect area;
};

// The top bar's boxes in world units, in every band, language and mode at once.
std::vector<HudArea> HudAreas();

// One problem for each wall (along all of its glide), the gate and the launcher that reaches under
// the top bar.
std::vector<LevelProblem> HudOverlaps(const LevelDesign& level);

}
