/*
 * Cuts shapes into triangles, upright boxes and convex outlines, and trims the result to a partly
 * filled image. AppendShape picks a cutter by kind; the cutters add to what the mesh already holds
 * and number new points from its current size, so several shapes can share one mesh. ClipToFill
 * clips such a mesh against half-planes and builds a second one through the same AddBox and
 * AddConvex. Triangles and outlines both refer to points by number, so the two must be kept in
 * step.
 */
#include "core/render/ShapeMesh.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimoza {

namespace {
constexpr float Degrees = std::numbers::pi_v<float> / 180;
// How far a cut curve may stray inside the true one, in output pixels.
constexpr float CurveTolerance = 0.08f;
constexpr int MostSegments = 256;

// A chord of an n-sided circle strays radius * (1 - cos(pi / n)) from the arc; solving that for
// the tolerance gives the sides per turn. A radius of 50 pixels needs 55.5, so a full turn gets 56
// segments and a quarter 14. Tiny or zero radii take 8 per turn, which avoids dividing by zero,
// and the lower limit of 3 lets callers divide by the result.
int SegmentsFor(float radiusPixels, float sweepDegrees)
{
    float perTurn = radiusPixels > CurveTolerance * 2
        ? std::numbers::pi_v<float> / std::acos(1 - CurveTolerance / radiusPixels)
        : 8;
    int segments = static_cast<int>(std::ceil(perTurn * std::fabs(sweepDegrees) / 360));
    return std::clamp(segments, 3, MostSegments);
}

Vec2 OnEllipse(Vec2 centre, Vec2 radii, float degrees)
{
    return { centre.x + radii.x * std::cos(degrees * Degrees), centre.y + radii.y * std::sin(degrees * Degrees) };
}

float Smaller(Vec2 v) { return std::min(std::fabs(v.x), std::fabs(v.y)); }

// Lengths given in unit-square units along the sprite's shorter side, turned into unit lengths per axis.
Vec2 EvenLength(float length, Vec2 pixelsPerUnit)
{
    // A length of 0.1 on a 200 by 50 pixel sprite is 5 pixels, returned as 0.025 along x and 0.1
    // along y. The tiny floor below keeps a sprite of no width or height from dividing by zero.
    float pixels = length * Smaller(pixelsPerUnit);
    return { pixels / std::max(std::fabs(pixelsPerUnit.x), 1e-6f), pixels / std::max(std::fabs(pixelsPerUnit.y), 1e-6f) };
}

void AddPie(Mesh& mesh, Vec2 centre, Vec2 radii, float start, float sweep, int segments)
{
    int hub = static_cast<int>(mesh.points.size());
    mesh.points.push_back(centre);
    // One more rim point than segments, so with the hub the outline has segments + 2 points.
    // Counted from the hub, three segments give triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 0; i <= segments; ++i)
        mesh.points.push_back(OnEllipse(centre, radii, start + sweep * i / segments));
    for (int i = 0; i < segments; ++i)
        mesh.indices.insert(mesh.indices.end(), { hub, hub + 1 + i, hub + 2 + i });
    mesh.AddOutline(hub, segments + 2);
}

void AddEllipse(const Shape& shape, Vec2 pixelsPerUnit, Mesh& mesh)
{
    Vec2 radii = shape.size * 0.5f;
    float radiusPixels = std::max(radii.x * std::fabs(pixelsPerUnit.x), radii.y * std::fabs(pixelsPerUnit.y));
    int segments = SegmentsFor(radiusPixels, shape.sweep);
    if (std::fabs(shape.sweep) < 360) {
        AddPie(mesh, shape.centre, radii, shape.startAngle, shape.sweep, segments);
        return;
    }
    std::vector<Vec2> outline;
    // Stops short of 360 degrees, where the first point would be repeated.
    for (int i = 0; i < segments; ++i)
        outline.push_back(OnEllipse(shape.centre, radii, 360.0f * i / segments));
    mesh.AddConvex(outline);
}

void AddRing(const Shape& shape, Vec2 pixelsPerUnit, Mesh& mesh)
{
    Vec2 outer = shape.size * 0.5f;
    Vec2 band = EvenLength(shape.thickness, pixelsPerUnit);
    // A band thicker than the radius leaves no hole instead of turning inside out.
    Vec2 inner { std::max(outer.x - band.x, 0.0f), std::max(outer.y - band.y, 0.0f) };
    float radiusPixels = std::max(outer.x * std::fabs(pixelsPerUnit.x), outer.y * std::fabs(pixelsPerUnit.y));
    int segments = SegmentsFor(radiusPixels, shape.sweep);
    int first = static_cast<int>(mesh.points.size());
    // Points go in pairs, outer then inner. A full turn ends on a pair placed where the first
    // lies, which closes the band.
    for (int i = 0; i <= segments; ++i) {
        float angle = shape.startAngle + shape.sweep * i / segments;
        mesh.points.push_back(OnEllipse(shape.centre, outer, angle));
        mesh.points.push_back(OnEllipse(shape.centre, inner, angle));
    }
    for (int i = 0; i < segments; ++i) {
        int o = first + 2 * i;
        mesh.indices.insert(mesh.indices.end(), { o, o + 1, o + 2, o + 2, o + 1, o + 3 });
        // A ring is not convex as a whole, so each slice is its own outline, walked outer, next
        // outer, next inner, inner.
        mesh.AddOutline({ o, o + 2, o + 3, o + 1 });
    }
}

// One convex outline: its triangles share their corners exactly, so a see-through rounded rectangle
// shows no seams where pieces would meet.
void AddRoundedRectangle(const Shape& shape, Vec2 pixelsPerUnit, Mesh& mesh)
{
    Vec2 half = shape.size * 0.5f;
    Vec2 radius = EvenLength(shape.cornerRadius, pixelsPerUnit);
    // Larger radii would make opposite corners overlap; at the limit the straight side between
    // them shrinks to nothing.
    radius = { std::min(radius.x, half.x), std::min(radius.y, half.y) };
    if (radius.x <= 0 || radius.y <= 0) {
        mesh.AddBox(shape.centre - half, shape.centre + half);
        return;
    }
    Vec2 inner = half - radius;
    float radiusPixels = std::min(radius.x * std::fabs(pixelsPerUnit.x), radius.y * std::fabs(pixelsPerUnit.y));
    int segments = SegmentsFor(radiusPixels, 90);
    std::vector<Vec2> outline;
    // From the middle of the right side round to it again, so that the outline is cut into upright slivers.
    const Vec2 corners[] { { inner.x, inner.y }, { -inner.x, inner.y }, { -inner.x, -inner.y }, { inner.x, -inner.y } };
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= segments; ++i)
            outline.push_back(OnEllipse(shape.centre + corners[corner], radius, 90.0f * (corner + static_cast<float>(i) / segments)));
    mesh.AddConvex(outline);
}

// Half-plane a*x + b*y + c >= 0.
struct Edge {
    float a;
    float b;
    float c;
    float Side(Vec2 p) const { return a * p.x + b * p.y + c; }
};

std::vector<Vec2> ClipPolygon(std::vector<Vec2> polygon, const std::vector<Edge>& edges)
{
    for (const Edge& edge : edges) {
        std::vector<Vec2> kept;
        // Fewer than three corners enclose nothing, so such a leftover is emptied at the next
        // edge. After the last edge it can still be returned, hence the caller's size check.
        for (std::size_t i = 0; i < polygon.size() && polygon.size() >= 3; ++i) {
            Vec2 from = polygon[i];
            Vec2 to = polygon[(i + 1) % polygon.size()];
            float sideFrom = edge.Side(from), sideTo = edge.Side(to);
            if (sideFrom >= 0)
                kept.push_back(from);
            // The two ends lie on different sides, so the divisor is not zero. Sides of 0.3 and
            // -0.1 cut the edge 0.75 of the way along.
            if ((sideFrom >= 0) != (sideTo >= 0))
                kept.push_back(from + (to - from) * (sideFrom / (sideFrom - sideTo)));
        }
        polygon = std::move(kept);
    }
    return polygon;
}

// The points on the clockwise side of the ray from the centre at `from`, and on the counter-clockwise
// side of the ray at `to`: a sector of at most half a turn. Angles run clockwise from the top.
std::vector<Edge> Sector(float from, float to)
{
    Vec2 start { std::sin(from * Degrees), std::cos(from * Degrees) };
    Vec2 end { std::sin(to * Degrees), std::cos(to * Degrees) };
    // Sector(0, 90) gives x >= 0 and y >= 0, the upper right quarter.
    return { { start.y, -start.x, 0 }, { -end.y, end.x, 0 } };
}

// A horizontal fill shows the unit square from its left edge to here.
float FillEdge(float amount) { return -0.5f + amount; }

std::vector<std::vector<Edge>> FillRegions(Image::Fill fill, float amount)
{
    if (fill == Image::Fill::Horizontal)
        return { { { -1, 0, FillEdge(amount) } } };
    float turn = amount * 360;
    if (turn <= 180)
        return { Sector(0, turn) };
    // Two half-planes cannot describe more than half a turn. An amount of 0.75 is 270 degrees: the
    // right half plus the lower left quarter.
    return { Sector(0, 180), Sector(180, turn) };
}
}

void Mesh::AddBox(Vec2 min, Vec2 max)
{
    // Drops empty and inverted boxes. ClipToFill relies on this: at 0.3 the fill ends at x = -0.2,
    // so a box from 0 to 0.5 comes out inverted and vanishes.
    if (min.x < max.x && min.y < max.y)
        boxes.push_back({ min, max });
}

void Mesh::AddOutline(std::initializer_list<int> round)
{
    outlinePoints.insert(outlinePoints.end(), round);
    outlineEnds.push_back(outlinePoints.size());
}

void Mesh::AddOutline(int first, int count)
{
    for (int i = 0; i < count; ++i)
        outlinePoints.push_back(first + i);
    outlineEnds.push_back(outlinePoints.size());
}

void Mesh::TurnBoxesIntoTriangles()
{
    for (const Box& box : boxes)
        AddConvex({ box.min, { box.max.x, box.min.y }, box.max, { box.min.x, box.max.y } });
    boxes.clear();
}

// Zigzags between the two ends of the outline rather than fanning from one corner: the software
// renderer scans each triangle's bounding box, and slivers across the shape keep those boxes small.
void Mesh::AddConvex(const std::vector<Vec2>& outline)
{
    int first = static_cast<int>(points.size());
    points.insert(points.end(), outline.begin(), outline.end());
    int low = first, high = first + static_cast<int>(outline.size()) - 1;
    // Six points give (0, 1, 5), (1, 4, 5), (1, 2, 4) and (2, 3, 4): two triangles fewer than
    // points.
    for (bool fromLow = true; high - low >= 2; fromLow = !fromLow) {
        if (fromLow) {
            indices.insert(indices.end(), { low, low + 1, high });
            ++low;
        } else {
            indices.insert(indices.end(), { low, high - 1, high });
            --high;
        }
    }
    AddOutline(first, static_cast<int>(outline.size()));
}

void AppendShape(const Shape& shape, Vec2 pixelsPerUnit, Mesh& mesh)
{
    Vec2 half = shape.size * 0.5f;
    switch (shape.kind) {
    case Shape::Kind::Rectangle:
        mesh.AddBox(shape.centre - half, shape.centre + half);
        break;
    case Shape::Kind::RoundedRectangle:
        AddRoundedRectangle(shape, pixelsPerUnit, mesh);
        break;
    case Shape::Kind::Ellipse:
        AddEllipse(shape, pixelsPerUnit, mesh);
        break;
    case Shape::Kind::Ring:
        AddRing(shape, pixelsPerUnit, mesh);
        break;
    case Shape::Kind::Polygon:
        // Polygon points are used as they stand; centre and size play no part.
        mesh.AddConvex(shape.points);
        break;
    }
}

// `clipped` must be a different object from `mesh`, because it is emptied before `mesh` is read.
void ClipToFill(const Mesh& mesh, Image::Fill fill, float amount, Mesh& clipped)
{
    clipped.Clear();
    if (fill == Image::Fill::None || amount >= 1) {
        clipped = mesh;
        return;
    }
    if (amount <= 0)
        return;
    std::vector<std::vector<Vec2>> pieces;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        pieces.push_back({ mesh.points[mesh.indices[i]], mesh.points[mesh.indices[i + 1]], mesh.points[mesh.indices[i + 2]] });
    for (const Box& box : mesh.boxes) {
        // A box cut by an upright line is still a box, so it stays on the faster path; a pie can
        // cut it at a slant.
        if (fill == Image::Fill::Horizontal)
            clipped.AddBox(box.min, { std::min(box.max.x, FillEdge(amount)), box.max.y });
        else
            pieces.push_back({ box.min, { box.max.x, box.min.y }, box.max, { box.min.x, box.max.y } });
    }
    for (const std::vector<Edge>& region : FillRegions(fill, amount))
        for (const std::vector<Vec2>& piece : pieces)
            if (std::vector<Vec2> kept = ClipPolygon(piece, region); kept.size() >= 3)
                clipped.AddConvex(kept);
}

}
