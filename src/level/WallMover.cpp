/*
 * Moves an entity towards one of two end points by a fixed distance per step and swaps the target
 * on arrival. RoundTripSteps repeats the same arithmetic without entities, so its count follows
 * the real glide.
 */
#include "level/WallMover.h"
#include "core/Clock.h"
#include "core/Entity.h"
#include <cmath>

namespace brimoza {

Vec2 WallMover::GlideStep(Vec2 current, Vec2 end, float speed)
{
    float step = speed * static_cast<float>(Clock::FixedStep);
    Vec2 d { end.x - current.x, end.y - current.y };
    float squared = d.x * d.x + d.y * d.y;
    // Landing exactly on the end avoids overshoot, and the zero test avoids dividing by a zero
    // distance.
    if (squared == 0 || (step >= 0 && squared <= step * step))
        return end;
    return current + d * (step / std::sqrt(squared));
}

bool WallMover::ReachedEnd(Vec3 now, Vec3 end)
{
    Vec3 gap = end - now;
    return gap.x * gap.x + gap.y * gap.y + gap.z * gap.z < 9.9999994e-11f;
}

// Needs a positive speed: otherwise a leg between distinct points never ends.
long WallMover::RoundTripSteps(Vec2 a, Vec2 b, float speed)
{
    auto leg = [speed](Vec2 from, Vec2 to) {
        long steps = 0;
        Vec2 at = from;
        do {
            at = GlideStep(at, to, speed);
            ++steps;
        } while (!ReachedEnd({ at.x, at.y, 0 }, { to.x, to.y, 0 }));
        return steps;
    };
    return leg(a, b) + leg(b, a);
}

void WallMover::OnFixedStep()
{
    Entity* moved = Wall.Get();
    Entity* end = (MovingTowards1 ? Transform1 : Transform2).Get();
    if (stopMovement || !moved || !end)
        return;
    Vec3 target = end->WorldPosition();
    Vec3 current = moved->WorldPosition();
    Vec2 next = GlideStep({ current.x, current.y }, { target.x, target.y }, Speed);
    moved->SetWorldPosition({ next.x, next.y, 0 });
    // The wall was just put at z 0 and the test includes z, so an end point must lie at z 0 for
    // the wall to turn.
    if (ReachedEnd(moved->WorldPosition(), target))
        MovingTowards1 = !MovingTowards1;
}

}
