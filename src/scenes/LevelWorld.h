#pragma once
// The world part of a level scene, made from the level's file: camera, playfield edge, launcher and
// its dots, gate, walls, in-level texts, the end-of-level emoji, the hint path and the tutorial hand.
#include "level/LevelFile.h"
#include "scenes/Effects.h"

namespace brimoza {

class Entity;
class LevelController;
class Runtime;

// The dot template and ball templates are shared with the level checker.
void BuildLevelWorld(Runtime& runtime, const LevelDesign& level, Entity& canvas, LevelController& controller, Effects effects);

inline constexpr float CameraHalfHeight = 8;
inline constexpr float DotRadius = 0.08f;

}
