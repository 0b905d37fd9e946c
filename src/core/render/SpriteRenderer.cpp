/*
 * Works out the upright world rectangle a sprite covers, tests it against a camera's view, and
 * gathers what a runtime's objects draw into one list sorted by draw order. Each renderer
 * registers with the view test when it is created, and that test later asks SeenIn about a view it
 * has already fetched. CollectWorldSprites walks a cached list of drawing components that holds
 * raw pointers, so the list has to be rebuilt once the runtime's structure changes.
 */
#include "core/render/SpriteRenderer.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/ParticleEffect.h"
#include "core/render/Trail.h"
#include "core/render/ViewTest.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimoza {

void SpriteRenderer::OnCreated() { World().Views().Track(*this); }

WorldRect SpriteRenderer::Bounds() const
{
    const Entity& owner = Owner();
    Vec2 scale = owner.WorldScale() * pictureScale;
    // Asked of every sprite every frame; most never turn, so the turn's sine and cosine are kept.
    if (float rotation = owner.WorldRotation(); rotation != m_turn.degrees) {
        float radians = rotation * std::numbers::pi_v<float> / 180;
        m_turn = { rotation, std::fabs(std::cos(radians)), std::fabs(std::sin(radians)) };
    }
    float c = m_turn.cosine, s = m_turn.sine;
    // Absolute sizes keep a mirrored sprite's rectangle from turning inside out, its minimum
    // beyond its maximum.
    float width = std::fabs(size.x * scale.x), height = std::fabs(size.y * scale.y);
    // A 4 by 2 sprite turned 90 degrees has c = 0 and s = 1, so half is (1, 2): 2 wide and 4 high.
    Vec2 half { (c * width + s * height) / 2, (s * width + c * height) / 2 };
    Vec2 centre = owner.WorldPosition().XY();
    return { centre - half, centre + half };
}

bool SpriteRenderer::IsVisibleToCamera() const { return SeenBy(MainCamera(Owner().World())); }

bool SpriteRenderer::SeenBy(const Camera* camera) const { return camera && SeenIn(camera->View()); }

bool SpriteRenderer::SeenIn(const WorldRect& view) const
{
    const Entity& owner = Owner();
    // The flags are tested first, so a hidden sprite costs no bounds.
    return visible && !owner.IsDestroyed() && owner.IsShown() && view.Overlaps(Bounds());
}

namespace {
bool CarriedByCamera(const Entity& entity)
{
    // Starts at the entity itself, so a sprite on the camera's own object counts too.
    for (const Entity* step = &entity; step; step = step->Parent())
        if (step->Get<Camera>())
            return true;
    return false;
}
}

namespace {
// The components that draw into the world, and their objects, in the order the objects were made.
// Looked for every drawn frame among maybe hundreds of widgets, so looked for again only after
// objects were made, freed or given components.
struct WorldDrawer {
    const Entity* entity;
    const SpriteRenderer* sprite;
    const ParticleEffect* effect;
    const Trail* trail;
};

const std::vector<WorldDrawer>& WorldDrawers(const Runtime& runtime)
{
    static std::vector<WorldDrawer> found;
    static std::uint64_t foundIn = 0, foundAt = 0;
    // The cache is shared by all runtimes, so the version alone could match a different runtime's
    // list.
    if (foundIn == runtime.Id() && foundAt == runtime.StructureVersion())
        return found;
    found.clear();
    for (const auto& entity : runtime.Entities())
        for (const auto& component : entity->Components()) {
            WorldDrawer drawer { entity.get(), dynamic_cast<const SpriteRenderer*>(component.get()),
                dynamic_cast<const ParticleEffect*>(component.get()), dynamic_cast<const Trail*>(component.get()) };
            if (drawer.sprite || drawer.effect || drawer.trail)
                found.push_back(drawer);
        }
    foundIn = runtime.Id();
    foundAt = runtime.StructureVersion();
    return found;
}
}

void CollectWorldSprites(const Runtime& runtime, std::vector<WorldSprite>& out)
{
    out.clear();
    for (const WorldDrawer& drawer : WorldDrawers(runtime)) {
        const Entity& entity = *drawer.entity;
        // Showing an object can leave the structure version alone, so this is asked on every call,
        // not cached.
        if (entity.IsDestroyed() || !entity.IsShown())
            continue;
        if (const SpriteRenderer* renderer = drawer.sprite; renderer && renderer->visible) {
            Vec2 scale = entity.WorldScale() * renderer->pictureScale;
            out.push_back({ renderer->sprite, renderer->colour, entity.WorldPosition().XY(), { renderer->size.x * scale.x, renderer->size.y * scale.y },
                entity.WorldRotation(), renderer->order, CarriedByCamera(entity) });
        } else if (drawer.effect) {
            drawer.effect->AppendSprites(out);
        } else if (drawer.trail) {
            drawer.trail->AppendSprites(out);
        }
    }
    // The sort must be stable: orders 1, 0, 1 come out as second, first, third, which keeps equal
    // orders as collected.
    std::stable_sort(out.begin(), out.end(), [](const WorldSprite& a, const WorldSprite& b) { return a.order < b.order; });
}

}
