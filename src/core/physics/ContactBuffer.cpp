#include "core/physics/ContactBuffer.h"
#include "core/Entity.h"
#include "core/physics/Box2dMath.h"
#include "core/physics/ColliderFixture.h"
#include "core/physics/Contact.h"
#include <algorithm>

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
    // The game hears no end of a solid contact; it is kept to tell a new touch from a renewed one.
    m_events.push_back(Between(*contact, InvolvesArea(*contact) ? Kind::Left : Kind::Parted));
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

// A fast ball that sinks into a wall can lose its contact for a step and touch again as it leaves:
// one bounce, which must count once. A touch of the same pair within a step of their parting is
// that bounce going on.
void ContactBuffer::DropRetouches(std::vector<Event>& events)
{
    ++m_step;
    std::erase_if(m_partings, [this](const Parting& parting) { return parting.step + 1 < m_step; });
    auto samePair = [](const Handle<Entity>& a, const Handle<Entity>& b, const Event& event) {
        return (event.a == a && event.b == b) || (event.a == b && event.b == a);
    };
    for (Event& event : events) {
        if (event.kind == Kind::Parted) {
            m_partings.push_back({ event.a, event.b, m_step });
            event.kind = Kind::Dropped;
        } else if (event.kind == Kind::Touch
            && std::any_of(m_partings.begin(), m_partings.end(),
                [&](const Parting& parting) { return samePair(parting.a, parting.b, event); })) {
            event.kind = Kind::Dropped;
        }
    }
}

void ContactBuffer::Deliver()
{
    std::vector<Event> events;
    events.swap(m_events);
    DropRemadeOverlaps(events);
    DropRetouches(events);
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
