/*
 * Copies a template inside Runtime::Build, so that the copy is placed before its components wake.
 */
#include "core/Template.h"
#include "core/Entity.h"
#include "core/Runtime.h"

namespace brimoza {

Entity& Spawn(const Template& made, Vec3 at, Entity* parent)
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
