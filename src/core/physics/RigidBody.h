#pragma once
// Inside the physics layer only. The Box2D body behind a Body component, or behind a collider whose
// object has no Body (then it is static). It lives as long as the component that owns it; when the
// world has gone first (the runtime's own teardown) it lets go without touching Box2D. Before a step
// it looks again at what it is made from only when its object's change version moved, or when it
// carries colliders of other objects, which count their changes in their own objects' versions.
#include "core/physics/Body.h"
#include "core/physics/Box2dMath.h"
#include <box2d/box2d.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace brimoza {

class ColliderFixture;
class Entity;
class PhysicsWorld;

inline constexpr BodySettings StaticSettings { .kind = BodyKind::Static };

class RigidBody {
public:
    RigidBody(PhysicsWorld& world, Entity& owner, const BodySettings& settings, Vec2 velocity, float angularVelocity);
    ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    Entity& Owner() const { return m_owner; }
    b2Body& Engine() { return *m_body; }

    // Takes on the colliders of the owner and of its children that have no Body of their own.
    void ClaimColliders() { Claim(m_owner); }
    void Attach(ColliderFixture& fixture);
    void Detach(ColliderFixture& fixture);
    // Box2D sums the fixtures' densities into a mass; the game gives the mass itself.
    void RefreshMass();

    void SetActive(bool active);
    void ApplyImpulse(Vec2 impulse);
    void SetVelocity(Vec2 velocity) { m_body->SetLinearVelocity(ToEngine(velocity)); }
    Vec2 Velocity() const { return FromEngine(m_body->GetLinearVelocity()); }
    void SetAngularVelocity(float degreesPerSecond);
    float AngularVelocity() const;

    void CatchUp(float step);
    void WriteBack();

private:
    void Claim(Entity& entity);
    void ApplySettings();
    void ReportUnusable(const BodySettings& settings) const;
    float UsableMass() const;
    void FollowOwner(float step);
    void TakeOwedTurn();
    void RememberPlace();

    std::weak_ptr<PhysicsWorld> m_world;
    Entity& m_owner;
    const BodySettings& m_settings;
    BodySettings m_applied;
    b2Body* m_body { nullptr };
    std::vector<ColliderFixture*> m_fixtures;
    int m_fixturesOnOtherObjects { 0 };
    // Kept here so that a still body's look before and after the step stays off the Box2D body.
    bool m_active { false };
    // Where the owner stood when the body last matched it: anything else is game code moving it.
    Vec2 m_placedPosition;
    float m_placedRotation { 0 };
    // The owner's change version when the body last matched it.
    std::uint64_t m_seenVersion { 0 };
    b2Vec2 m_positionBeforeStep { 0, 0 };
    float m_angleBeforeStep { 0 };
    // The owner turned while the turn changed nothing of the body; the body still stands at its old angle.
    bool m_turnOwed { false };
    // A kinematic body travelling to where game code put its owner, for this one step.
    bool m_following { false };
};

}
