/*
 * Projects the followed entity's world position plus the offset through the main camera and puts
 * the owner there, after creation and in each late step.
 */
#include "core/ui/WorldAnchor.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/Camera.h"

namespace brimoza {

void WorldAnchor::Place()
{
    Entity* target = follow.Get();
    if (!target || target->IsDestroyed()) {
        World().Destroy(Owner());
        return;
    }
    // Without a camera the widget keeps its last position.
    Camera* camera = MainCamera();
    if (!camera)
        return;
    Vec3 world = target->WorldPosition();
    Vec2 screen = camera->DrawnAt({ world.x + offset.x, world.y + offset.y });
    Vec3 local = Owner().Position();
    Owner().SetWorldPosition({ screen.x, screen.y, local.z });
}

}
