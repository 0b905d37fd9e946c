/*
 * Supplies a circle's radius, stretched by the larger scale axis: the default 0.5 under scale 2 by
 * 3 becomes 1.5.
 */
#pragma once
#include "core/physics/Collider.h"

namespace brimoza {

class CircleCollider : public Collider {
public:
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { Change(m_radius, radius); }

    ColliderShape Shape() const override { return { .round = true, .size = {}, .radius = m_radius }; }

private:
    float m_radius { 0.5f };
};

}
