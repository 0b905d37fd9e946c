#pragma once
// Sprites are drawn from shapes, made procedurally at start: no image files ship with the game. A
// shape lives in the sprite's unit square (-0.5 to 0.5 on both axes, y up) and is scaled to whatever
// size the widget or sprite renderer gives it, then tinted by its colour.
#include "core/Colour.h"
#include "core/Vector.h"
#include <memory>
#include <string>
#include <vector>

namespace brimoza {

struct Shape {
    enum class Kind {
        Rectangle,
        RoundedRectangle,
        Ellipse,
        Ring,
        Polygon
    };
    Kind kind { Kind::Rectangle };
    Vec2 centre {};
    Vec2 size { 1, 1 };
    // Corner radius and ring thickness are measured along the sprite's shorter side, so corners stay
    // round and rings even when a widget stretches the unit square.
    float cornerRadius { 0 };   // RoundedRectangle, in unit-square units
    float thickness { 0.1f };   // Ring, in unit-square units, inward from the outer edge
    float startAngle { 0 };     // Ring and Ellipse arcs, in degrees counter-clockwise from the right
    float sweep { 360 };
    std::vector<Vec2> points {};   // Polygon, convex, counter-clockwise
    Colour colour { colours::White };
};

struct SpriteArt {
    std::string name;
    std::vector<Shape> shapes;
};

using Sprite = std::shared_ptr<const SpriteArt>;

}
