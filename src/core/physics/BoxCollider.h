/*
 * Supplies a box's full extents, which ColliderFixture scales and halves: width 4 at scale 2 gives
 * half-width 4.
 */
#pragma once
#include "core/physics/Collider.h"

namespace brimoza {

class BoxCollider : public Collider {
public:
    Vec2 Size() const { return m_size; }   // full width and height
    void SetSize(Vec2 size) { Change(m_size, size); }

    ColliderShape Shape() const override { return { .round = false, .size = m_size, .radius = 0 }; }

private:
    Vec2 m_size { 1, 1 };
};

}
