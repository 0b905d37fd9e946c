#include "core/render/PixelRuns.h"
#include <algorithm>
#include <cstdint>

namespace brimoza {

namespace {
// Corners in half pixels, so that pixel centres have whole, odd coordinates and corners even ones.
struct HalfPoint {
    std::int64_t x;
    std::int64_t y;
    bool operator==(const HalfPoint&) const = default;
};

HalfPoint ToHalfPixels(SDL_FPoint point) { return { static_cast<std::int64_t>(static_cast<int>(point.x)) * 2, static_cast<std::int64_t>(static_cast<int>(point.y)) * 2 }; }

// Twice the signed area of a, b, c: positive when they turn clockwise on a screen whose y points down.
std::int64_t Cross(HalfPoint a, HalfPoint b, std::int64_t cx, std::int64_t cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// A pixel centre lying exactly on an edge belongs to the shape only for a top or a left edge, so that
// triangles sharing an edge never both fill a pixel of it.
bool IsTopLeft(HalfPoint a, HalfPoint b, bool clockwise)
{
    if (clockwise)
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d)
{
    std::int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

// floor(n / d) for d > 0 while n grows by the same amount each step: a division once, then additions.
class SteppedQuotient {
public:
    SteppedQuotient(std::int64_t n, std::int64_t growth, std::int64_t d)
        : m_d(d)
        , m_quotient(FloorDiv(n, d))
        , m_remainder(n - m_quotient * d)
        , m_quotientStep(FloorDiv(growth, d))
        , m_remainderStep(growth - m_quotientStep * d)
    {
    }
    std::int64_t Value() const { return m_quotient; }
    void Step()
    {
        m_quotient += m_quotientStep;
        m_remainder += m_remainderStep;
        if (m_remainder >= m_d) {
            ++m_quotient;
            m_remainder -= m_d;
        }
    }

private:
    std::int64_t m_d;
    std::int64_t m_quotient;
    std::int64_t m_remainder;
    std::int64_t m_quotientStep;
    std::int64_t m_remainderStep;
};

// Cut to whole pixels, with corners that fell together dropped: false unless every turn goes the same
// way and the outline goes down once and up once (a shape wound twice turns one way too). `turnSign` is
// positive for a clockwise outline and 0 for one with no area.
bool CutCorners(const std::vector<SDL_FPoint>& corners, std::vector<HalfPoint>& cut, std::int64_t& turnSign)
{
    cut.clear();
    for (SDL_FPoint corner : corners) {
        HalfPoint point = ToHalfPixels(corner);
        if (cut.empty() || !(point == cut.back()))
            cut.push_back(point);
    }
    while (cut.size() > 1 && cut.front() == cut.back())
        cut.pop_back();
    turnSign = 0;
    int verticalTurns = 0;
    std::int64_t firstDown = 0, lastDown = 0;
    for (std::size_t i = 0; i < cut.size(); ++i) {
        HalfPoint a = cut[i], b = cut[(i + 1) % cut.size()], c = cut[(i + 2) % cut.size()];
        std::int64_t turn = Cross(a, b, c.x, c.y);
        if (turn != 0) {
            if (turnSign != 0 && (turn > 0) != (turnSign > 0))
                return false;
            turnSign = turn;
        }
        std::int64_t down = b.y - a.y;
        if (down != 0) {
            if (lastDown != 0 && (down > 0) != (lastDown > 0))
                ++verticalTurns;
            if (firstDown == 0)
                firstDown = down;
            lastDown = down;
        }
    }
    if (firstDown != 0 && (firstDown > 0) != (lastDown > 0))
        ++verticalTurns;
    return verticalTurns <= 2;
}

// One edge of a shape, as the software renderer tests a pixel centre c against it: c is on the inside
// where sign * Cross(from, to, c) + bias >= 0.
struct EdgeTest {
    HalfPoint from;
    HalfPoint to;
    std::int64_t sign;
    std::int64_t bias;
};

EdgeTest TestOf(HalfPoint from, HalfPoint to, bool clockwise) { return { from, to, clockwise ? 1 : -1, IsTopLeft(from, to, clockwise) ? 0 : -1 }; }

// The same test with x and y swapped, so that rows of the swapped shape are columns of the shape: the
// cross product changes sign, and the bias stays that of the edge as it lies on the screen.
EdgeTest Swapped(const EdgeTest& edge) { return { { edge.from.y, edge.from.x }, { edge.to.y, edge.to.x }, -edge.sign, edge.bias }; }

// Narrows each row's [left, right) to the pixels on the inside of the edge, for the rows whose centres
// it crosses (a corner never lies on a row's centre).
void NarrowRows(const EdgeTest& edge, std::int64_t top, std::vector<std::int64_t>& left, std::vector<std::int64_t>& right)
{
    HalfPoint a = edge.from, b = edge.to;
    if (a.y == b.y)
        return;
    std::int64_t step = edge.sign * -(b.y - a.y) * 2;   // per pixel along the row; pixel x's centre is at 2x + 1
    std::int64_t rows = static_cast<std::int64_t>(left.size());
    // Corners have even coordinates: the edge crosses the centres of rows min / 2 to max / 2 - 1.
    std::int64_t first = std::max<std::int64_t>(std::min(a.y, b.y) / 2 - top, 0);
    std::int64_t last = std::min<std::int64_t>(std::max(a.y, b.y) / 2 - 1 - top, rows - 1);
    if (first > last)
        return;
    // Inside where step * x + start >= 0; start grows by `growth` from one row's centre to the next.
    std::int64_t start = edge.sign * Cross(a, b, 1, 2 * (top + first) + 1) + edge.bias;
    std::int64_t growth = edge.sign * (b.x - a.x) * 2;
    if (step > 0) {
        for (SteppedQuotient bound(start, growth, step); first <= last; ++first, bound.Step())
            left[static_cast<std::size_t>(first)] = std::max(left[static_cast<std::size_t>(first)], -bound.Value());
    } else {
        for (SteppedQuotient bound(start, growth, -step); first <= last; ++first, bound.Step())
            right[static_cast<std::size_t>(first)] = std::min(right[static_cast<std::size_t>(first)], bound.Value() + 1);
    }
}

// The runs of the convex shape bounded by `edges`, row by row between its top and bottom corners (each
// row's centre line crosses two of its edges); or column by column, when the edges are swapped.
void AppendLineRuns(const std::vector<EdgeTest>& edges, const SDL_Rect& clip, bool columns, std::vector<PixelRun>& runs)
{
    thread_local std::vector<std::int64_t> left, right;
    std::int64_t lowest = edges.front().from.y, highest = lowest;
    for (const EdgeTest& edge : edges) {
        lowest = std::min(lowest, edge.from.y);
        highest = std::max(highest, edge.from.y);
    }
    int clipLine = columns ? clip.x : clip.y, clipLines = columns ? clip.w : clip.h;
    int clipFrom = columns ? clip.y : clip.x, clipLength = columns ? clip.h : clip.w;
    std::int64_t top = std::max<std::int64_t>(lowest / 2, clipLine);
    std::int64_t bottom = std::min<std::int64_t>(highest / 2, static_cast<std::int64_t>(clipLine) + clipLines);
    if (top >= bottom)
        return;
    left.assign(static_cast<std::size_t>(bottom - top), clipFrom);
    right.assign(static_cast<std::size_t>(bottom - top), static_cast<std::int64_t>(clipFrom) + clipLength);
    for (const EdgeTest& edge : edges)
        NarrowRows(edge, top, left, right);
    for (std::size_t line = 0; line < left.size(); ++line)
        if (left[line] < right[line])
            runs.push_back({ static_cast<int>(top + static_cast<std::int64_t>(line)), static_cast<int>(left[line]), static_cast<int>(right[line]), columns });
}

void AppendOutlineRuns(const std::vector<HalfPoint>& cut, bool clockwise, const SDL_Rect& clip, bool columns, std::vector<PixelRun>& runs)
{
    thread_local std::vector<EdgeTest> edges;
    edges.clear();
    for (std::size_t i = 0; i < cut.size(); ++i) {
        EdgeTest edge = TestOf(cut[i], cut[(i + 1) % cut.size()], clockwise);
        edges.push_back(columns ? Swapped(edge) : edge);
    }
    AppendLineRuns(edges, clip, columns, runs);
}
}

void AppendTriangleRuns(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& clip, std::vector<PixelRun>& runs)
{
    thread_local std::vector<HalfPoint> corners(3);
    corners = { ToHalfPixels(a), ToHalfPixels(b), ToHalfPixels(c) };
    std::int64_t area = Cross(corners[0], corners[1], corners[2].x, corners[2].y);
    if (area == 0)
        return;
    auto [left, right] = std::minmax({ corners[0].x, corners[1].x, corners[2].x });
    auto [top, bottom] = std::minmax({ corners[0].y, corners[1].y, corners[2].y });
    AppendOutlineRuns(corners, area > 0, clip, right - left < bottom - top, runs);
}

bool AppendConvexRuns(const std::vector<SDL_FPoint>& corners, const SDL_Rect& clip, std::vector<PixelRun>& runs)
{
    thread_local std::vector<HalfPoint> cut;
    std::int64_t turn = 0;
    if (!CutCorners(corners, cut, turn))
        return false;
    // Its triangles have no area either, and the software renderer skips them.
    if (turn != 0)
        AppendOutlineRuns(cut, turn > 0, clip, false, runs);
    return true;
}

}
