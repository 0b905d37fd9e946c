#include "leveltools/HudClearance.h"
#include "core/ui/Widget.h"
#include "scenes/LevelHudLayout.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace brimoza {

namespace {
constexpr float PixelsPerUnit = ReferenceHeight / 2 / ViewHalfHeight;
constexpr float GateSide = 1.2f;   // the gate's sprite

WorldRect ToWorld(ui::Box box)
{
    auto world = [](float x, float y) { return Vec2 { (x - ReferenceWidth / 2) / PixelsPerUnit, (ReferenceHeight / 2 - y) / PixelsPerUnit }; };
    return { world(box.x - box.width / 2, box.y + box.height / 2), world(box.x + box.width / 2, box.y - box.height / 2) };
}

using Corners = std::array<Vec2, 4>;

Corners WallCorners(const WallDesign& wall, Vec2 at)
{
    float radians = wall.rotation * 3.14159265f / 180;
    Vec2 along { std::cos(radians) * wall.size.x / 2, std::sin(radians) * wall.size.x / 2 };
    Vec2 across { -std::sin(radians) * wall.size.y / 2, std::cos(radians) * wall.size.y / 2 };
    return { at + along + across, at - along + across, at - along - across, at + along - across };
}

// Whether the wall, gliding in a straight line from `from` to `to`, ever overlaps the area. What
// it sweeps is convex, and its sides are the wall's own and the line of the glide: by the separating
// axis test it misses the area exactly when on one of those directions, or across the area's own
// sides, their shadows do not overlap. Edges that only touch do not count.
bool SweepOverlaps(const WallDesign& wall, Vec2 from, Vec2 to, const WorldRect& area)
{
    std::array<Vec2, 8> swept {};
    Corners start = WallCorners(wall, from);
    Corners end = WallCorners(wall, to);
    std::copy(start.begin(), start.end(), swept.begin());
    std::copy(end.begin(), end.end(), swept.begin() + 4);
    std::array<Vec2, 4> box { area.min, { area.max.x, area.min.y }, area.max, { area.min.x, area.max.y } };
    std::vector<Vec2> axes { { 1, 0 }, { 0, 1 }, start[0] - start[1], start[1] - start[2] };
    Vec2 glide = to - from;
    if (glide.x != 0 || glide.y != 0)
        axes.push_back({ -glide.y, glide.x });
    auto shadow = [](Vec2 axis, const auto& points) {
        float low = INFINITY, high = -INFINITY;
        for (Vec2 point : points) {
            float along = point.x * axis.x + point.y * axis.y;
            low = std::min(low, along);
            high = std::max(high, along);
        }
        return std::pair { low, high };
    };
    for (Vec2 axis : axes) {
        auto [wallLow, wallHigh] = shadow(axis, swept);
        auto [boxLow, boxHigh] = shadow(axis, box);
        if (wallHigh <= boxLow || boxHigh <= wallLow)
            return false;
    }
    return true;
}

bool CircleOverlaps(Vec2 centre, float radius, const WorldRect& area)
{
    float dx = std::max({ area.min.x - centre.x, 0.0f, centre.x - area.max.x });
    float dy = std::max({ area.min.y - centre.y, 0.0f, centre.y - area.max.y });
    return dx * dx + dy * dy < radius * radius;
}

// The first HUD area the test finds something in, if any.
template <class Test>
std::optional<const char*> Under(const std::vector<HudArea>& areas, Test overlaps)
{
    for (const HudArea& hud : areas)
        if (overlaps(hud.area))
            return hud.name;
    return std::nullopt;
}

LevelProblem Problem(std::string field, const char* what, const char* hud)
{
    return { std::move(field), std::string(what) + " the " + hud + " at the top of the screen" };
}
}

std::vector<HudArea> HudAreas()
{
    std::vector<HudArea> areas;
    for (const hud::CoveredBox& covered : hud::Covered)
        areas.push_back({ covered.name, ToWorld(covered.box) });
    return areas;
}

std::vector<LevelProblem> HudOverlaps(const LevelDesign& level)
{
    std::vector<HudArea> areas = HudAreas();
    std::vector<LevelProblem> problems;
    for (std::size_t i = 0; i < level.walls.size(); ++i) {
        const WallDesign& wall = level.walls[i];
        std::string field = "walls[" + std::to_string(i) + "]";
        if (auto hud = Under(areas, [&](const WorldRect& area) { return SweepOverlaps(wall, wall.at, wall.at, area); }))
            problems.push_back(Problem(field + ".at", "lies under", *hud));
        else if (wall.mover) {
            // It glides to `a` first, then between `a` and `b`.
            const MoverDesign& mover = *wall.mover;
            if (auto hud = Under(areas, [&](const WorldRect& area) {
                    return SweepOverlaps(wall, wall.at, mover.a, area) || SweepOverlaps(wall, mover.a, mover.b, area);
                }))
                problems.push_back(Problem(field + ".mover", "glides under", *hud));
        }
    }
    Vec2 half { GateSide / 2, GateSide / 2 };
    WorldRect gate { level.gate - half, level.gate + half };
    if (auto hud = Under(areas, [&](const WorldRect& area) { return gate.Overlaps(area); }))
        problems.push_back(Problem("gate.at", "lies under", *hud));
    if (auto hud = Under(areas, [&](const WorldRect& area) { return CircleOverlaps(level.aim, BallRadius, area); }))
        problems.push_back(Problem("aim", "lies under", *hud));
    return problems;
}

}
