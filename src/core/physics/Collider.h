#pragma once
// A shape on the body of its object or of the nearest parent with one; an object with no body at all
// is made static. Every setting may be changed at any time, handlers included: the change reaches the
// physics world before the next step (a changed shape or kind is remade there).
#include "core/Component.h"
#include "core/Vector.h"
#include <cstdint>
#include <memory>

namespace brimoza {

class ColliderFixture;

// Collision filtering: two colliders meet when each one's category is in the other's `collidesWith`.
namespace collision {
constexpr std::uint16_t Everything = 0xFFFF;
}

// A collider's shape in its object's own units; the object's world scale stretches it.
struct ColliderShape {
    bool round { false };
    Vec2 size;            // a box's full width and height
    float radius { 0 };   // a circle's

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    Vec2 Offset() const { return m_offset; }   // from the object's origin, in its own units
    float Restitution() const { return m_restitution; }
    float Friction() const { return m_friction; }
    float Density() const { return m_density; }
    bool IsArea() const { return m_isArea; }   // reports bodies entering and leaving instead of stopping them
    bool IsEnabled() const { return m_enabled; }
    std::uint16_t Category() const { return m_category; }
    std::uint16_t CollidesWith() const { return m_collidesWith; }

    void SetOffset(Vec2 offset) { Change(m_offset, offset); }
    void SetRestitution(float restitution) { Change(m_restitution, restitution); }
    void SetFriction(float friction) { Change(m_friction, friction); }
    void SetDensity(float density) { Change(m_density, density); }
    void SetArea(bool area) { Change(m_isArea, area); }
    void SetEnabled(bool on) { Change(m_enabled, on); }
    void SetCategory(std::uint16_t category) { Change(m_category, category); }
    void SetCollidesWith(std::uint16_t categories) { Change(m_collidesWith, categories); }

    virtual ColliderShape Shape() const = 0;

    void OnCreated() override;
    void OnDestroyed() override;

    // For the body that takes this collider on.
    ColliderFixture* Fixture() const { return m_fixture.get(); }

protected:
    // Every setting and the shape go through here, so that the body of the object sees the change.
    template <class T>
    void Change(T& setting, T value)
    {
        setting = value;
        NoteChange();
    }

private:
    void NoteChange();

    Vec2 m_offset;
    float m_restitution { 0 };
    float m_friction { 0.2f };
    float m_density { 1 };
    bool m_isArea { false };
    bool m_enabled { true };
    std::uint16_t m_category { 0x0001 };
    std::uint16_t m_collidesWith { collision::Everything };
    std::unique_ptr<ColliderFixture> m_fixture;
};

}
