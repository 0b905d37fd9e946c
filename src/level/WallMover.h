#pragma once
#include "core/Component.h"
#include "core/Vector.h"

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

    // Where a wall at `current` is one fixed step later, gliding at `speed` towards `end`: the end
    // itself once it is within that step.
    static Vec2 GlideStep(Vec2 current, Vec2 end, float speed);
    // Close enough to the end to turn round.
    static bool ReachedEnd(Vec3 now, Vec3 end);
    // Fixed steps from `a` to `b` and back, as the glide takes them; the motion repeats after that.
    static long RoundTripSteps(Vec2 a, Vec2 b, float speed);
};

}
