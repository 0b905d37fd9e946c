#pragma once
// Shapes cut into triangles, still in the sprite's unit square (y up). Plain rectangles are kept
// apart as boxes: on an unturned widget they are filled as rectangles, several times faster than
// triangles in the software renderer.
#include "core/render/Sprite.h"
#include "core/ui/Image.h"
#include <vector>

namespace brimoza {

struct Box {
    Vec2 min;
    Vec2 max;
};

struct Mesh {
    std::vector<Box> boxes;
    std::vector<Vec2> points;
    std::vector<int> indices;   // three per triangle

    void Clear()
    {
        boxes.clear();
        points.clear();
        indices.clear();
    }
    void AddBox(Vec2 min, Vec2 max);
    // For a turned widget, whose boxes are no longer upright on the screen.
    void TurnBoxesIntoTriangles();
    // A convex outline, cut into slivers that zigzag between its two ends.
    void AddConvex(const std::vector<Vec2>& outline);
};

// `pixelsPerUnit` is the unit square's size on the output along x and y: it decides how finely curves
// are cut, and keeps corners round and ring bands even when a sprite is stretched.
void AppendShape(const Shape& shape, Vec2 pixelsPerUnit, Mesh& mesh);

// The part of `mesh` that a fill of `amount` (0 to 1) shows: for Horizontal the left part, for
// Radial a pie from the top of the unit square's centre, clockwise.
void ClipToFill(const Mesh& mesh, Image::Fill fill, float amount, Mesh& clipped);

}
