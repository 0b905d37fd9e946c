/*
 * Keeps motion in two places: until OnCreated, velocities and impulses land in plain members,
 * which then seed a new RigidBody that takes every later motion call. OnDestroyed drops it, and
 * the calls fall back to the members, which still hold the values from before creation.
 */
#include "core/physics/Body.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/physics/PhysicsWorld.h"
#include "core/physics/RigidBody.h"

namespace brimoza {

Body::Body() = default;

Body::~Body() = default;

void Body::OnCreated()
{
    m_rigid = std::make_unique<RigidBody>(World().Physics(), Owner(), m_settings, m_velocity, m_angularVelocity);
    m_rigid->ClaimColliders();
}

void Body::OnShown()
{
    if (m_rigid)
        m_rigid->SetActive(true);
}

void Body::OnHidden()
{
    if (m_rigid)
        m_rigid->SetActive(false);
}

void Body::OnDestroyed() { m_rigid.reset(); }

void Body::NoteChange() { Owner().NoteChange(); }

void Body::ApplyImpulse(Vec2 impulse)
{
    // With no RigidBody yet the impulse is turned into velocity here: 6 on a mass of 2 adds 3. The
    // mass test keeps the division from meeting zero.
    if (m_rigid)
        m_rigid->ApplyImpulse(impulse);
    else if (m_settings.kind == BodyKind::Dynamic && m_settings.mass > 0)
        m_velocity = m_velocity + impulse * (1.0f / m_settings.mass);
}

void Body::SetVelocity(Vec2 velocity)
{
    if (m_rigid)
        m_rigid->SetVelocity(velocity);
    else
        m_velocity = velocity;
}

Vec2 Body::Velocity() const { return m_rigid ? m_rigid->Velocity() : m_velocity; }

void Body::SetAngularVelocity(float degreesPerSecond)
{
    if (m_rigid)
        m_rigid->SetAngularVelocity(degreesPerSecond);
    else
        m_angularVelocity = degreesPerSecond;
}

float Body::AngularVelocity() const { return m_rigid ? m_rigid->AngularVelocity() : m_angularVelocity; }

}
