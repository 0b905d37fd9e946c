#pragma once
// An object template: code that makes an object with its components and values, as an editor's saved
// object would be. Copies are made with Spawn, which wakes them together once they are complete.
#include "core/Entity.h"
#include "core/Runtime.h"
#include <functional>

namespace brimoza {

using Template = std::function<Entity&(Runtime& runtime, Entity* parent)>;

// A copy of `made` under `parent` (or at the top), placed at `at` in the world.
inline Entity& Spawn(const Template& made, Vec3 at, Entity* parent = nullptr)
{
    Runtime& runtime = World();
    Entity* copy = nullptr;
    runtime.Build([&] {
        copy = &made(runtime, parent);
        copy->SetWorldPosition(at);
    });
    return *copy;
}

}
