#pragma once
// Inside the physics layer only. Box2D reports contacts from inside its step, where nothing may touch
// the world; this keeps them, with what the game wants to know, and hands them out after the step.
#include "core/Handle.h"
#include "core/Vector.h"
#include <box2d/box2d.h>
#include <cstdint>
#include <vector>

namespace brimoza {

class Entity;

class ContactBuffer : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Gives every buffered event to the components of both objects, skipping an object that an
    // earlier handler destroyed or hid. What the handlers cause here (a hidden body leaving an area)
    // is buffered anew and handed out after the next step.
    void Deliver();

private:
    enum class Kind {
        Touch,
        Entered,
        Left,
        Parted,
        Dropped
    };
    struct Event {
        Kind kind { Kind::Touch };
        Handle<Entity> a;
        Handle<Entity> b;
        Vec2 point;
        Vec2 normal;             // from a towards b
        Vec2 relativeVelocity;   // a's minus b's
    };
    static Event Between(b2Contact& contact, Kind kind);
    static void DropRemadeOverlaps(std::vector<Event>& events);
    void DropRetouches(std::vector<Event>& events);
    static bool InvolvesArea(b2Contact& contact);
    static void Tell(Entity& receiver, Entity& other, const Event& event, bool receiverIsA);

    std::vector<Event> m_events;
    // Solid contacts that ended in this step or the one before, and the number of the step.
    struct Parting {
        Handle<Entity> a;
        Handle<Entity> b;
        std::uint64_t step;
    };
    std::vector<Parting> m_partings;
    std::uint64_t m_step { 0 };
};

}
