#include "core/physics/RigidBody.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/physics/Box2dMath.h"
#include "core/physics/Collider.h"
#include "core/physics/ColliderFixture.h"
#include "core/physics/PhysicsWorld.h"
#include <algorithm>
#include <cmath>

namespace brimoza {

namespace {
b2BodyType EngineKind(BodyKind kind)
{
    switch (kind) {
    case BodyKind::Static:
        return b2_staticBody;
    case BodyKind::Kinematic:
        return b2_kinematicBody;
    case BodyKind::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Box2D caps how far a body may travel in one step; a kinematic body sent farther than that by game
// code is put there instead, or it would stop short of its object.
bool ReachableInOneStep(const b2Body& body, b2Vec2 target, float angle)
{
    constexpr float Margin = 0.9f;
    return b2DistanceSquared(body.GetPosition(), target) < Margin * Margin * b2_maxTranslationSquared
        && std::abs(angle - body.GetAngle()) < Margin * b2_maxRotation;
}

// Asked of every moving body after every step; most objects have no parent, which needs no transform.
Vec2 PlaceOf(const Entity& entity) { return entity.Parent() ? entity.WorldPosition().XY() : entity.Position().XY(); }

float RotationOf(const Entity& entity) { return entity.Parent() ? entity.WorldRotation() : entity.Rotation(); }

// A body that cannot turn and is round about its centre, whatever its angle, is the same body: a
// turn of its object (the ball spins as it flies) is only how it looks. Putting the turn into Box2D
// would move the body in its broad phase before every step and cost it new contacts to look for.
bool TurnChangesNothing(const b2Body& body)
{
    if (body.GetType() != b2_dynamicBody || !body.IsFixedRotation() || body.GetAngularVelocity() != 0)
        return false;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape& shape = *fixture->GetShape();
        if (shape.GetType() != b2Shape::e_circle || static_cast<const b2CircleShape&>(shape).m_p != b2Vec2_zero)
            return false;
    }
    return true;
}

bool InWorld(const Entity& entity) { return entity.IsShown() && !entity.IsDestroyed(); }

float NotBelowZero(float value) { return value >= 0 ? value : 0; }
}

RigidBody::RigidBody(PhysicsWorld& world, Entity& owner, const BodySettings& settings, Vec2 velocity, float angularVelocity)
    : m_world(world.weak_from_this())
    , m_owner(owner)
    , m_settings(settings)
    , m_applied(settings)
    , m_active(InWorld(owner))
{
    ReportUnusable(settings);
    RememberPlace();
    b2BodyDef definition;
    definition.type = EngineKind(settings.kind);
    definition.position = ToEngine(m_placedPosition);
    definition.angle = Radians(m_placedRotation);
    definition.linearVelocity = ToEngine(velocity);
    definition.angularVelocity = Radians(angularVelocity);
    definition.linearDamping = NotBelowZero(settings.linearDamping);
    definition.angularDamping = NotBelowZero(settings.angularDamping);
    definition.gravityScale = settings.gravityScale;
    definition.bullet = settings.bullet;
    definition.fixedRotation = settings.fixedRotation;
    definition.enabled = m_active;
    m_body = world.Engine().CreateBody(&definition);
    world.Add(*this);
    RefreshMass();
}

RigidBody::~RigidBody()
{
    for (ColliderFixture* fixture : std::vector<ColliderFixture*>(m_fixtures))
        fixture->BodyGone();
    if (auto world = m_world.lock()) {
        world->Remove(*this);
        world->Engine().DestroyBody(m_body);
    }
}

void RigidBody::Claim(Entity& entity)
{
    for (std::size_t i = 0; i < entity.Components().size(); ++i)
        if (auto* collider = dynamic_cast<Collider*>(entity.Components()[i].get()))
            if (ColliderFixture* fixture = collider->Fixture())
                fixture->AttachTo(*this);
    for (Entity* child : entity.Children())
        if (!child->Get<Body>())
            Claim(*child);
}

void RigidBody::Attach(ColliderFixture& fixture)
{
    m_fixtures.push_back(&fixture);
    if (!fixture.IsOn(m_owner))
        ++m_fixturesOnOtherObjects;
}

void RigidBody::Detach(ColliderFixture& fixture)
{
    if (std::erase(m_fixtures, &fixture) && !fixture.IsOn(m_owner))
        --m_fixturesOnOtherObjects;
}

void RigidBody::RefreshMass()
{
    if (m_body->GetType() != b2_dynamicBody)
        return;
    b2MassData total { 0, { 0, 0 }, 0 };
    for (b2Fixture* fixture = m_body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetDensity() <= 0)
            continue;
        b2MassData part;
        fixture->GetMassData(&part);
        total.mass += part.mass;
        total.center += part.mass * part.center;
        total.I += part.I;
    }
    float mass = UsableMass();
    b2MassData given { mass, { 0, 0 }, 0 };
    if (total.mass > 0) {
        given.center = (1.0f / total.mass) * total.center;
        given.I = total.I * (mass / total.mass);
    }
    m_body->SetMassData(&given);
}

float RigidBody::UsableMass() const { return m_applied.mass > 0 && std::isfinite(m_applied.mass) ? m_applied.mass : 1.0f; }

void RigidBody::ReportUnusable(const BodySettings& settings) const
{
    std::string where = "Body on '" + m_owner.name + "': ";
    if (settings.kind == BodyKind::Dynamic && !(settings.mass > 0 && std::isfinite(settings.mass)))
        m_owner.World().Log().Write(where + "mass " + std::to_string(settings.mass) + " must be above 0; it moves as if it were 1");
    if (settings.linearDamping < 0)
        m_owner.World().Log().Write(where + "linearDamping must not be below 0; it is taken as 0");
    if (settings.angularDamping < 0)
        m_owner.World().Log().Write(where + "angularDamping must not be below 0; it is taken as 0");
}

void RigidBody::ApplySettings()
{
    // A collider's own static body has settings nobody can change.
    if (&m_settings == &StaticSettings || m_settings == m_applied)
        return;
    ReportUnusable(m_settings);
    // Changing the kind drops the body's contacts: only when it really changes.
    if (m_settings.kind != m_applied.kind)
        m_body->SetType(EngineKind(m_settings.kind));
    m_applied = m_settings;
    m_body->SetLinearDamping(NotBelowZero(m_applied.linearDamping));
    m_body->SetAngularDamping(NotBelowZero(m_applied.angularDamping));
    m_body->SetGravityScale(m_applied.gravityScale);
    m_body->SetBullet(m_applied.bullet);
    m_body->SetFixedRotation(m_applied.fixedRotation);
    RefreshMass();
}

void RigidBody::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    m_body->SetEnabled(active);
}

void RigidBody::ApplyImpulse(Vec2 impulse)
{
    // The impulse must meet the mass the game gave last, not the one of the previous step.
    ApplySettings();
    m_body->ApplyLinearImpulseToCenter(ToEngine(impulse), true);
}

void RigidBody::SetAngularVelocity(float degreesPerSecond)
{
    m_body->SetAngularVelocity(Radians(degreesPerSecond));
    TakeOwedTurn();
}

float RigidBody::AngularVelocity() const { return Degrees(m_body->GetAngularVelocity()); }

void RigidBody::CatchUp(float step)
{
    bool active = InWorld(m_owner);
    SetActive(active);
    if (!active)
        return;
    // Most bodies of a level are never touched: one comparison leaves them as they are.
    if (m_owner.ChangeVersion() != m_seenVersion || m_fixturesOnOtherObjects > 0) {
        m_seenVersion = m_owner.ChangeVersion();
        ApplySettings();
        FollowOwner(step);
        for (ColliderFixture* fixture : m_fixtures)
            fixture->CatchUp();
        TakeOwedTurn();
    }
    // Only a body that may move writes back.
    if (m_applied.kind != BodyKind::Static) {
        m_positionBeforeStep = m_body->GetPosition();
        m_angleBeforeStep = m_body->GetAngle();
    }
}

void RigidBody::FollowOwner(float step)
{
    Vec2 position = PlaceOf(m_owner);
    float rotation = RotationOf(m_owner);
    if (position.x == m_placedPosition.x && position.y == m_placedPosition.y && rotation == m_placedRotation)
        return;
    bool turnedOnly = position.x == m_placedPosition.x && position.y == m_placedPosition.y;
    m_placedPosition = position;
    m_placedRotation = rotation;
    m_turnOwed = turnedOnly && TurnChangesNothing(*m_body);
    if (m_turnOwed)
        return;
    b2Vec2 target = ToEngine(position);
    float angle = Radians(rotation);
    if (m_body->GetType() != b2_kinematicBody || !ReachableInOneStep(*m_body, target, angle)) {
        m_body->SetTransform(target, angle);
        return;
    }
    m_body->SetLinearVelocity((1.0f / step) * (target - m_body->GetPosition()));
    m_body->SetAngularVelocity((angle - m_body->GetAngle()) / step);
    m_following = true;
}

// Once the turn would matter (a collider with corners, a body let turn), the body takes it.
void RigidBody::TakeOwedTurn()
{
    if (!m_turnOwed || TurnChangesNothing(*m_body))
        return;
    m_turnOwed = false;
    m_body->SetTransform(m_body->GetPosition(), Radians(m_placedRotation));
}

void RigidBody::WriteBack()
{
    if (m_following) {
        // The owner already stands where game code put it; the body arrived there within rounding.
        m_body->SetLinearVelocity({ 0, 0 });
        m_body->SetAngularVelocity(0);
        m_following = false;
        return;
    }
    if (!m_active || m_applied.kind == BodyKind::Static)
        return;
    b2Vec2 position = m_body->GetPosition();
    float angle = m_body->GetAngle();
    if (position != m_positionBeforeStep)
        m_owner.SetWorldPosition({ position.x, position.y, m_owner.WorldPosition().z });
    // A body that does not turn leaves the rotation game code gave its object exactly as it was.
    if (angle != m_angleBeforeStep)
        m_owner.SetRotation(Degrees(angle) - (m_owner.Parent() ? m_owner.Parent()->WorldRotation() : 0.0f));
    // No game code runs between the look before the step and here: what the step itself moved is no
    // change to look at next time.
    RememberPlace();
}

void RigidBody::RememberPlace()
{
    m_placedPosition = PlaceOf(m_owner);
    m_placedRotation = RotationOf(m_owner);
    m_seenVersion = m_owner.ChangeVersion();
}

}
