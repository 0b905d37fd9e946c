#pragma once
// Shapes cut into triangles, still in the sprite's unit square (y up). Plain rectangles are kept
// apart as boxes: on an unturned widget they are filled as rectangles, several times faster than
// triangles in the software renderer.
#include "core/render/Sprite.h"
#include "core/ui/Image.h"
#include <SDL.h>
#include <cstddef>
#include <initializer_list>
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
    // The convex outlines the triangles were cut from, each a run of point numbers in order round it
    // (outlineEnds marks where each ends): a software renderer fills an outline as a whole.
    std::vector<int> outlinePoints;
    std::vector<std::size_t> outlineEnds;

    void Clear()
    {
        boxes.clear();
        points.clear();
        indices.clear();
        outlinePoints.clear();
        outlineEnds.clear();
    }
    // Marks the points numbered `round` as one convex outline, which the triangles just added fill.
    void AddOutline(std::initializer_list<int> round);
    void AddOutline(int first, int count);
    void AddBox(Vec2 min, Vec2 max);
    // For a turned widget, whose boxes are no longer upright on the screen.
    void TurnBoxesIntoTriangles();
    // A convex outline, cut into slivers that zigzag between its two ends.
    void AddConvex(const std::vector<Vec2>& outline);
};

// A mesh's triangles placed on the output, kept from shape to shape so that drawing allocates nothing.
struct MeshScratch {
    std::vector<SDL_FPoint> placed;    // each of the mesh's points
    std::vector<SDL_FPoint> corners;   // three a triangle, of those that reach into the area drawn
    std::vector<SDL_Vertex> vertices;
};

// `pixelsPerUnit` is the unit square's size on the output along x and y: it decides how finely curves
// are cut, and keeps corners round and ring bands even when a sprite is stretched.
void AppendShape(const Shape& shape, Vec2 pixelsPerUnit, Mesh& mesh);

// The part of `mesh` that a fill of `amount` (0 to 1) shows: for Horizontal the left part, for
// Radial a pie from the top of the unit square's centre, clockwise.
void ClipToFill(const Mesh& mesh, Image::Fill fill, float amount, Mesh& clipped);

}
