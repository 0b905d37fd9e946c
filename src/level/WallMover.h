#pragma once
#include "core/Component.h"
#include "core/Entity.h"

namespace brimoza {

// Glides its wall back and forth between two end points, in the fixed step, until stopped for good.
class WallMover : public Component {
public:
    Handle<Entity> Wall;
    Handle<Entity> Transform1;
    Handle<Entity> Transform2;
    float Speed { 1 };
    bool MovingTowards1 { true };
    bool stopMovement { false };

    void StopMovement() { stopMovement = true; }

    void OnFixedStep() override;
};

}
