/*
 * Schedules the hide through a handle, so a dot destroyed meanwhile is skipped.
 */
#include "level/Circle.h"
#include "core/Entity.h"

namespace brimoza {

void Circle::OnShown()
{
    Handle<Circle> self = HandleTo(*this);
    Schedule(CircleSelfHide, [self] {
        if (Circle* live = self.Get())
            live->Hide();
    });
}

}
