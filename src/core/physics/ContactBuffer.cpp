#include "core/physics/ContactBuffer.h"
#include "core/Entity.h"
#include "core/physics/Box2dMath.h"
#include "core/physics/ColliderFixture.h"
#include "core/physics/Contact.h"

namespace brimoza {

namespace {
const Handle<Entity>& OwnerOf(b2Fixture& fixture)
{
    return reinterpret_cast<const ColliderFixture*>(fixture.GetUserData().pointer)->OwnerHandle();
}

bool CanHear(const Entity& receiver, const Entity& other)
{
    return !receiver.IsDestroyed() && receiver.IsShown() && !other.IsDestroyed();
}
}

ContactBuffer::Event ContactBuffer::Between(b2Contact& contact, Kind kind)
{
    Event event;
    event.kind = kind;
    event.a = OwnerOf(*contact.GetFixtureA());
    event.b = OwnerOf(*contact.GetFixtureB());
    return event;
}

bool ContactBuffer::InvolvesArea(b2Contact& contact) { return contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor(); }

void ContactBuffer::BeginContact(b2Contact* contact)
{
    Event event = Between(*contact, Kind::Entered);
    if (!InvolvesArea(*contact)) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        b2Vec2 point = contact->GetManifold()->pointCount > 1 ? 0.5f * (manifold.points[0] + manifold.points[1]) : manifold.points[0];
        b2Vec2 velocityA = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(point);
        b2Vec2 velocityB = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(point);
        event.kind = Kind::Touch;
        event.point = FromEngine(point);
        event.normal = FromEngine(manifold.normal);
        event.relativeVelocity = FromEngine(velocityA - velocityB);
    }
    m_events.push_back(std::move(event));
}

void ContactBuffer::EndContact(b2Contact* contact)
{
    // Solid contacts that end are of no interest to the game.
    if (InvolvesArea(*contact))
        m_events.push_back(Between(*contact, Kind::Left));
}

// A shape remade while it overlaps (its object scaled by an animation, say) ends its contacts and
// begins them again within one step; to the game nothing happened.
void ContactBuffer::DropRemadeOverlaps(std::vector<Event>& events)
{
    auto samePair = [](const Event& x, const Event& y) {
        return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
    };
    for (std::size_t left = 0; left < events.size(); ++left) {
        if (events[left].kind != Kind::Left)
            continue;
        for (std::size_t entered = left + 1; entered < events.size(); ++entered)
            if (events[entered].kind == Kind::Entered && samePair(events[left], events[entered])) {
                events[left].kind = events[entered].kind = Kind::Dropped;
                break;
            }
    }
}

void ContactBuffer::Deliver()
{
    std::vector<Event> events;
    events.swap(m_events);
    DropRemadeOverlaps(events);
    for (const Event& event : events) {
        if (event.kind == Kind::Dropped)
            continue;
        Entity* a = event.a.Get();
        Entity* b = event.b.Get();
        if (!a || !b)
            continue;
        Tell(*a, *b, event, true);
        Tell(*b, *a, event, false);
    }
}

void ContactBuffer::Tell(Entity& receiver, Entity& other, const Event& event, bool receiverIsA)
{
    Contact contact;
    if (event.kind == Kind::Touch) {
        float side = receiverIsA ? 1.0f : -1.0f;
        contact = Contact { other.GetHandle(), other.tag, event.point, event.normal * -side, event.relativeVelocity * side };
    }
    const auto& components = receiver.Components();
    for (std::size_t i = 0; i < components.size() && CanHear(receiver, other); ++i) {
        Component& component = *components[i];
        if (!component.HasBeenCreated())
            continue;
        if (event.kind == Kind::Touch)
            component.OnContactBegin(contact);
        else if (event.kind == Kind::Entered)
            component.OnAreaEntered(other);
        else
            component.OnAreaLeft(other);
    }
}

}
