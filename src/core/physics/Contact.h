#pragma once
#include "core/Handle.h"
#include "core/Vector.h"
#include <string>

namespace brimoza {

class Entity;

// A solid touch that began in the last physics step, as one of the two objects sees it.
struct Contact {
    Handle<Entity> other;
    std::string otherTag;
    Vec2 point;              // where they touched, in world units
    Vec2 normal;             // unit length, from the other object towards this one: the way this one is pushed
    Vec2 relativeVelocity;   // this object's velocity minus the other's at the point; against `normal` when closing
};

}
