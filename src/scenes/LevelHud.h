#pragma once
#include "scenes/Effects.h"

namespace brimoza {

class Entity;
class LevelController;

// The level's screen: the top bar with its buttons and clock, and the outcome and pause panels, all
// wired to the level controller. Without the effects (Off) the panels are left out too.
void BuildLevelHud(Entity& canvas, LevelController& controller, Effects effects);

}
