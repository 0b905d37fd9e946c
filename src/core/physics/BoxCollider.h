#pragma once
#include "core/physics/Collider.h"

namespace brimoza {

class BoxCollider : public Collider {
public:
    Vec2 size { 1, 1 };

    ColliderShape Shape() const override { return { .round = false, .size = size, .radius = 0 }; }
};

}
