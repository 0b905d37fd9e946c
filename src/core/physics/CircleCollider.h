#pragma once
#include "core/physics/Collider.h"

namespace brimoza {

class CircleCollider : public Collider {
public:
    float radius { 0.5f };

    ColliderShape Shape() const override { return { .round = true, .size = {}, .radius = radius }; }
};

}
