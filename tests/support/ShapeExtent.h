#pragma once
// Where a sprite's shape reaches in its unit square.
#include "core/render/Sprite.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace brimoza::testing {

// The points that bound what a shape draws: an arc's outer edge along its sweep, not its whole circle.
inline std::vector<Vec2> Extent(const Shape& shape)
{
    Vec2 half = shape.size * 0.5f;
    switch (shape.kind) {
    case Shape::Kind::Polygon:
        return shape.points;
    case Shape::Kind::Rectangle:
    case Shape::Kind::RoundedRectangle:
        return { shape.centre - half, shape.centre + half };
    case Shape::Kind::Ellipse:
    case Shape::Kind::Ring:
        break;
    }
    // A slice of an ellipse reaches its centre; a ring is a band between two edges.
    std::vector<Vec2> points;
    if (shape.kind == Shape::Kind::Ellipse && std::fabs(shape.sweep) < 360)
        points.push_back(shape.centre);
    Vec2 inner { std::max(half.x - shape.thickness, 0.0f), std::max(half.y - shape.thickness, 0.0f) };
    for (int step = 0; step <= 360; ++step) {
        float radians = (shape.startAngle + shape.sweep * step / 360) * std::numbers::pi_v<float> / 180;
        Vec2 direction { std::cos(radians), std::sin(radians) };
        points.push_back(shape.centre + Vec2 { half.x * direction.x, half.y * direction.y });
        if (shape.kind == Shape::Kind::Ring)
            points.push_back(shape.centre + Vec2 { inner.x * direction.x, inner.y * direction.y });
    }
    return points;
}

}
