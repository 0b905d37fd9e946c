#pragma once
// Inside the physics layer only: the game's units are Box2D's (one world unit is one metre), only
// angles differ: the game turns in degrees.
#include "core/Vector.h"
#include <box2d/box2d.h>
#include <numbers>

namespace brimoza {

inline b2Vec2 ToEngine(Vec2 vector) { return { vector.x, vector.y }; }
inline Vec2 FromEngine(b2Vec2 vector) { return { vector.x, vector.y }; }
inline float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
inline float Degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

}
