#include "core/Entity.h"
#include "core/RoutineScheduler.h"
#include "core/Runtime.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimoza {

namespace {
struct Turn {
    float cos;
    float sin;
};

// Most parents are not turned (a canvas under its widgets, every row of a level), and a frame places
// many objects under them. The game's sine routines give exactly 1 and +0 for either zero, so those
// are taken as they stand, bit for bit what the routines would give.
Turn TurnOf(float radians)
{
    if (radians == 0)
        return { 1, 0 };
    return { std::cos(radians), std::sin(radians) };
}
}

Entity::Entity(Runtime& runtime, std::string entityName, int scene)
    : name(std::move(entityName))
    , m_runtime(runtime)
    , m_scene(scene)
{
}

// Handles to the object and its components read empty from here on, also while the components go.
Entity::~Entity()
{
    ObjectTable::Release(m_id);
    for (const auto& component : m_components)
        component->ReleaseId();
}

// Children stand where their parent puts them, so they count as changed too. Writes are rare next to
// the physics' reads before every step, and most moving objects have no children.
void Entity::TransformChanged()
{
    NoteChange();
    for (Entity* child : m_children)
        child->TransformChanged();
}

Vec3 Entity::WorldPosition() const
{
    if (!m_parent)
        return m_position;
    Vec3 origin = m_parent->WorldPosition();
    Vec2 parentScale = m_parent->WorldScale();
    Turn turn = TurnOf(m_parent->WorldRotation() * std::numbers::pi_v<float> / 180.0f);
    float x = m_position.x * parentScale.x;
    float y = m_position.y * parentScale.y;
    return { origin.x + x * turn.cos - y * turn.sin, origin.y + x * turn.sin + y * turn.cos, origin.z + m_position.z };
}

void Entity::SetWorldPosition(Vec3 world)
{
    if (!m_parent) {
        SetPosition(world);
        return;
    }
    Vec3 origin = m_parent->WorldPosition();
    Vec2 parentScale = m_parent->WorldScale();
    Turn turn = TurnOf(-m_parent->WorldRotation() * std::numbers::pi_v<float> / 180.0f);
    float x = world.x - origin.x;
    float y = world.y - origin.y;
    SetPosition({ (x * turn.cos - y * turn.sin) / parentScale.x, (x * turn.sin + y * turn.cos) / parentScale.y, world.z - origin.z });
}

float Entity::WorldRotation() const
{
    return m_parent ? m_parent->WorldRotation() + m_rotation : m_rotation;
}

Vec2 Entity::WorldScale() const
{
    if (!m_parent)
        return { m_scale.x, m_scale.y };
    Vec2 parentScale = m_parent->WorldScale();
    return { parentScale.x * m_scale.x, parentScale.y * m_scale.y };
}

void Entity::SetParent(Entity* parent)
{
    bool wasShown = IsShown();
    DetachFromParent();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        m_scene = parent->m_scene;
    }
    TransformChanged();
    RefreshShown();
    bool nowShown = IsShown();
    if (wasShown != nowShown)
        NotifyShownChange(nowShown);
}

void Entity::DetachFromParent()
{
    if (m_parent)
        std::erase(m_parent->m_children, this);
    m_parent = nullptr;
}

Entity* Entity::FindChild(const std::string& childName) const
{
    for (Entity* child : m_children)
        if (child->name == childName)
            return child;
    return nullptr;
}

void Entity::RefreshShown()
{
    bool wasShown = m_shownInWorld;
    m_shownInWorld = m_shownSelf && (!m_parent || m_parent->m_shownInWorld);
    if (m_shownInWorld && !wasShown)
        ++m_runtime.m_firstFrameReadiness;
    for (Entity* child : m_children)
        child->RefreshShown();
}

bool Entity::IsKeptAlive() const
{
    for (const Entity* entity = this; entity; entity = entity->m_parent)
        if (entity->m_keptAlive)
            return true;
    return false;
}

void Entity::SetShown(bool shown)
{
    if (m_shownSelf == shown || m_destroyed)
        return;
    bool parentShown = !m_parent || m_parent->IsShown();
    m_shownSelf = shown;
    RefreshShown();
    if (parentShown)
        NotifyShownChange(shown);
}

// Runs the shown or hidden hooks of this object and of every child whose own flag lets the change
// through. Objects waiting for the end of a build are woken there instead.
void Entity::NotifyShownChange(bool nowShown)
{
    if (m_destroyed || m_waking)
        return;
    if (nowShown) {
        m_runtime.Wake(*this);
    } else {
        m_runtime.routines.StopRoutinesOf(*this);
        for (std::size_t i = 0; i < m_components.size(); ++i)
            if (m_components[i]->m_created)
                m_components[i]->OnHidden();
    }
    std::vector<Entity*> children = m_children;
    for (Entity* child : children)
        if (child->m_shownSelf && child->m_parent == this)
            child->NotifyShownChange(nowShown);
}

void Entity::Attach(std::shared_ptr<Component> component, std::uint8_t stepHooks)
{
    component->m_owner = this;
    component->m_stepHooks = stepHooks;
    m_hearsLeftView = m_hearsLeftView || (stepHooks & Component::LeftViewHook);
    m_runtime.Register(*component);
    m_components.push_back(std::move(component));
    if (!m_waking && !m_runtime.IsBuilding() && IsShown()) {
        Component& added = *m_components.back();
        added.m_created = true;
        added.OnCreated();
        added.OnShown();
    }
}

void Entity::MarkDestroyed()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_runtime.routines.StopAllOf(*this);
    for (Entity* child : std::vector<Entity*>(m_children))
        child->MarkDestroyed();
}

}
