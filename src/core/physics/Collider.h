#pragma once
// A shape on the body of its object or of the nearest parent with one; an object with no body at all
// is made static. Every field may be changed at any time, handlers included: the change reaches the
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
    Vec2 size;          // a box's full width and height
    float radius { 0 };   // a circle's

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    Vec2 offset;   // from the object's origin, in its own units
    float restitution { 0 };
    float friction { 0.2f };
    float density { 1 };
    bool isArea { false };   // reports bodies entering and leaving instead of stopping them
    bool enabled { true };
    std::uint16_t category { 0x0001 };
    std::uint16_t collidesWith { collision::Everything };

    void SetEnabled(bool on) { enabled = on; }
    void SetArea(bool area) { isArea = area; }
    bool IsEnabled() const { return enabled; }
    bool IsArea() const { return isArea; }

    virtual ColliderShape Shape() const = 0;

    void OnCreated() override;
    void OnDestroyed() override;

    // For the body that takes this collider on.
    ColliderFixture* Fixture() const { return m_fixture.get(); }

private:
    std::unique_ptr<ColliderFixture> m_fixture;
};

}
