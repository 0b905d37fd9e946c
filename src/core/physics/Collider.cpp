/*
 * Makes the fixture holder when the component wakes, then seeks a body to carry it; if the nearest
 * Body has no RigidBody yet, the holder stays unattached.
 */
#include "core/physics/Collider.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/physics/ColliderFixture.h"
#include "core/physics/PhysicsWorld.h"

namespace brimoza {

Collider::Collider() = default;

Collider::~Collider() = default;

void Collider::OnCreated()
{
    m_fixture = std::make_unique<ColliderFixture>(*this, World().Physics());
    m_fixture->FindBody();
}

void Collider::OnDestroyed() { m_fixture.reset(); }

void Collider::NoteChange() { Owner().NoteChange(); }

}
