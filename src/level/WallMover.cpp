/*
 * Moves the wall straight towards one end point by Speed times the fixed step, and swaps ends on
 * arrival.
 */
#include "level/WallMover.h"
#include "core/Clock.h"

namespace brimoza {

void WallMover::OnFixedStep()
{
    Entity* moved = Wall.Get();
    Entity* end = (MovingTowards1 ? Transform1 : Transform2).Get();
    if (stopMovement || !moved || !end)
        return;
    float step = Speed * static_cast<float>(Clock::FixedStep);
    Vec3 target = end->WorldPosition();
    Vec3 current = moved->WorldPosition();
    Vec2 d { target.x - current.x, target.y - current.y };
    float squared = d.x * d.x + d.y * d.y;
    // Lands exactly on the end when it is within one step, which also avoids dividing by a zero
    // distance.
    Vec2 next = (squared == 0 || (step >= 0 && squared <= step * step)) ? Vec2 { target.x, target.y }
                                                                         : Vec2 { current.x, current.y } + d * (step / std::sqrt(squared));
    moved->SetWorldPosition({ next.x, next.y, 0 });
    Vec3 now = moved->WorldPosition();
    Vec3 gap = target - now;
    // The gap includes z, and the wall is kept at z 0, so the end points must lie there too.
    if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z < 9.9999994e-11f)
        MovingTowards1 = !MovingTowards1;
}

}
