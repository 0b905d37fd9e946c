#pragma once

namespace brimoza {

class Entity;
class LevelController;

// The level's screen: the top bar with its buttons and clock, and the outcome and pause panels, all
// wired to the level controller.
void BuildLevelHud(Entity& canvas, LevelController& controller);

}
