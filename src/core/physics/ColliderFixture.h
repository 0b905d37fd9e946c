#pragma once
// Inside the physics layer only. The Box2D fixture behind a collider, on the body that carries it. It
// exists while the collider is enabled and its object is in the world (on a hidden body it stays, out
// of the world with its body). Any change to what it is made from remakes it before the next step, so
// that a switch between solid and area also starts its contacts afresh.
#include "core/Handle.h"
#include "core/physics/Collider.h"
#include "core/Vector.h"
#include <box2d/box2d.h>
#include <cstdint>
#include <memory>
#include <optional>

namespace brimoza {

class Entity;
class PhysicsWorld;
class RigidBody;

// Everything a fixture is made from, as the game gave it: checked before every step, so kept to
// plain copies.
struct FixtureRecipe {
    ColliderShape shape;
    Vec2 offset;
    Vec2 scale;             // the collider's object's world scale
    Vec2 position;          // the collider's object in its body's frame: zero on the body's own object
    float rotation { 0 };   // degrees, likewise
    float restitution { 0 };
    float friction { 0 };
    float density { 0 };
    bool isArea { false };
    std::uint16_t category { 0 };
    std::uint16_t collidesWith { 0 };

    bool operator==(const FixtureRecipe&) const = default;
};

class ColliderFixture {
public:
    ColliderFixture(Collider& collider, PhysicsWorld& world);
    ~ColliderFixture();
    ColliderFixture(const ColliderFixture&) = delete;
    ColliderFixture& operator=(const ColliderFixture&) = delete;

    // Read by the contact buffer, also while the collider's object is being freed.
    const Handle<Entity>& OwnerHandle() const { return m_owner; }
    bool IsOn(const Entity& object) const { return &m_collider.Owner() == &object; }

    // On waking: the body of the object or of its nearest parent; with none, a static one of its own.
    void FindBody();
    void AttachTo(RigidBody& body);
    // The body went, and its fixtures with it.
    void BodyGone();
    void CatchUp();

private:
    FixtureRecipe Recipe() const;
    bool StillMade(const FixtureRecipe& made) const;
    void Make(const FixtureRecipe& recipe);
    void Unmake();

    Collider& m_collider;
    Handle<Entity> m_owner;
    std::weak_ptr<PhysicsWorld> m_world;
    RigidBody* m_body { nullptr };
    std::unique_ptr<RigidBody> m_ownBody;
    b2Fixture* m_fixture { nullptr };
    // What was last asked for; a recipe with a problem leaves no fixture and is reported once.
    std::optional<FixtureRecipe> m_made;
};

}
