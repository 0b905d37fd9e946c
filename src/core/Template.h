#pragma once
// An object template: code that makes an object with its components and values, as an editor's saved
// object would be. Copies are made with Spawn, which wakes them together once they are complete.
#include "core/Vector.h"
#include <functional>

namespace brimoza {

class Entity;
class Runtime;

using Template = std::function<Entity&(Runtime& runtime, Entity* parent)>;

// A copy of `made` under `parent` (or at the top), placed at `at` in the world.
Entity& Spawn(const Template& made, Vec3 at, Entity* parent = nullptr);

}
