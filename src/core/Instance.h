#pragma once
#include "core/Component.h"
#include "core/Entity.h"
#include "core/Handle.h"
#include "core/Runtime.h"
#include <cstdint>

namespace brimoza {

template <class T>
T* Runtime::FindFirst() const
{
    for (auto& entity : m_entities)
        if (!entity->IsDestroyed())
            if (T* found = entity->Get<T>())
                return found;
    return nullptr;
}

// The live controller of a class: the first live object of that class among the loaded scenes,
// found on first use and kept until it is destroyed, when the next use looks again. May find none;
// then it looks again only once objects were made, freed or given components, as the game asks for
// controllers a level does not have (the tutorial's) on every launch.
template <class T>
T* FindInstance()
{
    static Handle<T> kept;
    static std::uint64_t foundNoneInRuntime { 0 };
    static std::uint64_t foundNoneAtVersion { 0 };
    T* live = kept.Get();
    if (live && !live->Owner().IsDestroyed())
        return live;
    Runtime& world = World();
    if (!live && foundNoneInRuntime == world.Id() && foundNoneAtVersion == world.StructureVersion())
        return nullptr;
    T* found = world.FindFirst<T>();
    kept = HandleTo(found);
    foundNoneInRuntime = found ? 0 : world.Id();
    foundNoneAtVersion = world.StructureVersion();
    return found;
}

}
