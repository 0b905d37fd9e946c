/*
 * Destroys the entity that touches the edge, logging first if it is the player; an entity already
 * gone is skipped.
 */
#include "level/Boundary.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/physics/Contact.h"

namespace brimoza {

void Boundary::OnContactBegin(const Contact& contact)
{
    Entity* other = contact.other.Get();
    if (!other)
        return;
    if (other->tag == "Player")
        World().Log().Write("Game Over");
    World().Destroy(*other);
}

}
