#include "core/physics/ColliderFixture.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/physics/Body.h"
#include "core/physics/Box2dMath.h"
#include "core/physics/Collider.h"
#include "core/physics/PhysicsWorld.h"
#include "core/physics/RigidBody.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace brimoza {

namespace {
struct Placement {
    Vec2 position;
    float rotation { 0 };   // degrees
};

Vec2 Rotated(Vec2 vector, float degrees)
{
    if (degrees == 0)
        return vector;
    float cosine = std::cos(Radians(degrees));
    float sine = std::sin(Radians(degrees));
    return { vector.x * cosine - vector.y * sine, vector.x * sine + vector.y * cosine };
}

struct FixtureShape {
    bool round { false };
    Vec2 center;
    Vec2 halfSize;
    float radius { 0 };
    float angle { 0 };   // radians, relative to the body
};

// Where `object` sits in the frame of `bodyOwner`, itself or one of its parents. Built from local
// transforms only, so that it stays the same, bit for bit, while the body moves.
Placement PlacementIn(const Entity& bodyOwner, const Entity& object)
{
    if (&object == &bodyOwner || !object.Parent())
        return {};
    const Entity& parent = *object.Parent();
    Placement above = PlacementIn(bodyOwner, parent);
    Vec2 parentScale = parent.WorldScale();
    Vec3 position = object.Position();
    Vec2 local { position.x * parentScale.x, position.y * parentScale.y };
    return { above.position + Rotated(local, above.rotation), above.rotation + object.Rotation() };
}

// The shape in the body's frame, stretched by the object's scale.
FixtureShape ShapeFor(const FixtureRecipe& recipe)
{
    Vec2 scale = recipe.scale;
    Vec2 offset { recipe.offset.x * scale.x, recipe.offset.y * scale.y };
    return {
        .round = recipe.shape.round,
        .center = recipe.position + Rotated(offset, recipe.rotation),
        .halfSize = { std::abs(recipe.shape.size.x * scale.x) / 2, std::abs(recipe.shape.size.y * scale.y) / 2 },
        .radius = recipe.shape.radius * std::max(std::abs(scale.x), std::abs(scale.y)),
        .angle = Radians(recipe.rotation),
    };
}

std::string Problem(const FixtureRecipe& recipe, const FixtureShape& shape)
{
    if (shape.round && !(shape.radius > 0))
        return "radius must be above 0 (after the object's scale)";
    if (!shape.round && !(shape.halfSize.x > 0 && shape.halfSize.y > 0))
        return "size must be above 0 in width and height (after the object's scale)";
    if (!(recipe.density >= 0))
        return "density must not be below 0";
    if (!(recipe.friction >= 0))
        return "friction must not be below 0";
    if (!(recipe.restitution >= 0))
        return "restitution must not be below 0";
    return {};
}
}

ColliderFixture::ColliderFixture(Collider& collider, PhysicsWorld& world)
    : m_collider(collider)
    , m_owner(collider.Owner().GetHandle())
    , m_world(world.weak_from_this())
{
}

ColliderFixture::~ColliderFixture()
{
    if (m_body) {
        Unmake();
        m_body->Detach(*this);
    }
    m_ownBody.reset();
}

void ColliderFixture::FindBody()
{
    for (Entity* entity = &m_collider.Owner(); entity; entity = entity->Parent())
        if (Body* body = entity->Get<Body>()) {
            // A body that has not woken yet takes its colliders on when it does.
            if (body->Rigid())
                AttachTo(*body->Rigid());
            return;
        }
    if (auto world = m_world.lock()) {
        m_ownBody = std::make_unique<RigidBody>(*world, m_collider.Owner(), StaticSettings, Vec2 {}, 0);
        AttachTo(*m_ownBody);
    }
}

void ColliderFixture::AttachTo(RigidBody& body)
{
    if (m_body == &body)
        return;
    if (m_body) {
        Unmake();
        m_body->Detach(*this);
    }
    // A Body that wakes after its collider replaces the static body the collider made for itself.
    if (m_ownBody.get() != &body)
        m_ownBody.reset();
    m_body = &body;
    m_made.reset();
    body.Attach(*this);
    CatchUp();
}

void ColliderFixture::BodyGone()
{
    m_fixture = nullptr;
    m_body = nullptr;
    m_made.reset();
}

void ColliderFixture::CatchUp()
{
    if (!m_body)
        return;
    const Entity& owner = m_collider.Owner();
    // Bodies catch their colliders up only while their own object is in the world: only a collider on a
    // child object needs a look of its own.
    bool inWorld = &owner == &m_body->Owner() || (owner.IsShown() && !owner.IsDestroyed());
    if (!m_collider.IsEnabled() || !inWorld) {
        Unmake();
        m_made.reset();
        return;
    }
    if (m_made && StillMade(*m_made))
        return;
    FixtureRecipe recipe = Recipe();
    Unmake();
    m_made = recipe;
    Make(recipe);
}

// Asked of a collider whenever its body looks, and nearly always true, so it compares the game's values
// where they are, cheapest first, instead of building a whole recipe to compare. It must agree with
// `Recipe() == made` in every case.
bool ColliderFixture::StillMade(const FixtureRecipe& made) const
{
    const Collider& collider = m_collider;
    if (!(made.restitution == collider.Restitution() && made.friction == collider.Friction() && made.density == collider.Density()
            && made.isArea == collider.IsArea() && made.category == collider.Category() && made.collidesWith == collider.CollidesWith()
            && made.offset == collider.Offset()))
        return false;
    const Entity& owner = collider.Owner();
    if (!(made.scale == (owner.Parent() ? owner.WorldScale() : owner.Scale().XY())) || !(made.shape == collider.Shape()))
        return false;
    if (&owner == &m_body->Owner())
        return made.position == Vec2 {} && made.rotation == 0;
    Placement place = PlacementIn(m_body->Owner(), owner);
    return made.position == place.position && made.rotation == place.rotation;
}

FixtureRecipe ColliderFixture::Recipe() const
{
    const Entity& owner = m_collider.Owner();
    FixtureRecipe recipe;
    recipe.shape = m_collider.Shape();
    recipe.offset = m_collider.Offset();
    recipe.scale = owner.Parent() ? owner.WorldScale() : owner.Scale().XY();
    if (&owner != &m_body->Owner()) {
        Placement place = PlacementIn(m_body->Owner(), owner);
        recipe.position = place.position;
        recipe.rotation = place.rotation;
    }
    recipe.restitution = m_collider.Restitution();
    recipe.friction = m_collider.Friction();
    recipe.density = m_collider.Density();
    recipe.isArea = m_collider.IsArea();
    recipe.category = m_collider.Category();
    recipe.collidesWith = m_collider.CollidesWith();
    return recipe;
}

void ColliderFixture::Make(const FixtureRecipe& recipe)
{
    FixtureShape wanted = ShapeFor(recipe);
    if (std::string problem = Problem(recipe, wanted); !problem.empty()) {
        const Entity& owner = m_collider.Owner();
        owner.World().Log().Write("Collider on '" + owner.name + "': " + problem + "; it touches nothing until that is fixed");
        return;
    }
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef definition;
    if (wanted.round) {
        circle.m_radius = wanted.radius;
        circle.m_p = ToEngine(wanted.center);
        definition.shape = &circle;
    } else {
        box.SetAsBox(wanted.halfSize.x, wanted.halfSize.y, ToEngine(wanted.center), wanted.angle);
        definition.shape = &box;
    }
    definition.restitution = recipe.restitution;
    definition.friction = recipe.friction;
    definition.density = recipe.density;
    // Box2D lets bounces slower than 1 unit/s die out; a ball that must keep its speed bounces at any speed.
    definition.restitutionThreshold = 0;
    definition.isSensor = recipe.isArea;
    definition.filter.categoryBits = recipe.category;
    definition.filter.maskBits = recipe.collidesWith;
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    m_fixture = m_body->Engine().CreateFixture(&definition);
    m_body->RefreshMass();
}

void ColliderFixture::Unmake()
{
    b2Fixture* fixture = std::exchange(m_fixture, nullptr);
    if (!fixture || m_world.expired())
        return;
    m_body->Engine().DestroyFixture(fixture);
    m_body->RefreshMass();
}

}
