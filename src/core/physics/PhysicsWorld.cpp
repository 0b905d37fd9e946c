/*
 * Drives one Box2D world from the runtime's fixed step, looping over raw pointers to bodies that
 * add and remove themselves.
 */
#include "core/physics/PhysicsWorld.h"
#include "core/Runtime.h"
#include "core/physics/Box2dMath.h"
#include "core/physics/ContactBuffer.h"
#include "core/physics/RigidBody.h"
#include <algorithm>

namespace brimoza {

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : m_runtime(runtime)
    , m_contacts(std::make_unique<ContactBuffer>())
    , m_engine(std::make_unique<b2World>(b2Vec2 { 0, 0 }))
{
    m_engine->SetContactListener(m_contacts.get());
    m_runtime.AddFrameSystem(*this);
}

PhysicsWorld::~PhysicsWorld() { m_runtime.RemoveFrameSystem(*this); }

void PhysicsWorld::SetGravity(Vec2 gravity) { m_engine->SetGravity(ToEngine(gravity)); }

void PhysicsWorld::Remove(RigidBody& body) { std::erase(m_bodies, &body); }

void PhysicsWorld::AfterFixedStep()
{
    constexpr float Step = static_cast<float>(Clock::FixedStep);
    // Contacts ended here, as when a hidden body is disabled, are buffered ahead of the step's
    // own.
    for (RigidBody* body : m_bodies)
        body->CatchUp(Step);
    m_engine->Step(Step, VelocityIterations, PositionIterations);
    ++m_steps;
    for (RigidBody* body : m_bodies)
        body->WriteBack();
    // Comes last because a handler may destroy a body, which erases it from m_bodies and would
    // break the loops above.
    m_contacts->Deliver();
}

PhysicsWorld& Runtime::Physics()
{
    // Must be held by a shared_ptr, since RigidBody keeps the world through weak_from_this().
    if (!m_physics)
        m_physics = std::make_shared<PhysicsWorld>(*this);
    return *m_physics;
}

}
