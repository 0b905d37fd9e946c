#pragma once
#include "core/Handle.h"
#include "core/Runtime.h"

namespace brimoza {

// The live controller of a class: the first live object of that class among the loaded scenes,
// found on first use and kept until it is destroyed, when the next use looks again. May find none.
template <class T>
T* FindInstance()
{
    static Handle<T> kept;
    T* live = kept.Get();
    if (live && !live->Owner().IsDestroyed())
        return live;
    T* found = World().FindFirst<T>();
    kept = HandleTo(found);
    return found;
}

}
