#include "core/render/FrameChanges.h"
#include <algorithm>

namespace brimoza {

namespace {
// Areas closer than this are joined: the gap costs less to redraw than another walk of the frame.
constexpr int JoinDistance = 24;
// Past this many areas, those whose centres share a cell of a coarse grid over the screen are joined.
constexpr std::size_t MostAreas = 48;
constexpr int GridColumns = 6;
constexpr int GridRows = 8;

bool Near(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x - JoinDistance < b.x + b.w && b.x - JoinDistance < a.x + a.w && a.y - JoinDistance < b.y + b.h && b.y - JoinDistance < a.y + a.h;
}

SDL_Rect Around(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}
}

void FrameChanges::Add(const SDL_Rect& area)
{
    if (area.w > 0 && area.h > 0)
        m_areas.push_back(area);
}

void FrameChanges::Settle(const SDL_Rect& canvas)
{
    JoinNear(canvas);
    if (m_areas.size() <= MostAreas)
        return;
    std::vector<SDL_Rect> cells(GridColumns * GridRows, SDL_Rect {});
    for (const SDL_Rect& area : m_areas) {
        int column = std::clamp((area.x + area.w / 2 - canvas.x) * GridColumns / std::max(1, canvas.w), 0, GridColumns - 1);
        int row = std::clamp((area.y + area.h / 2 - canvas.y) * GridRows / std::max(1, canvas.h), 0, GridRows - 1);
        SDL_Rect& cell = cells[static_cast<std::size_t>(row * GridColumns + column)];
        cell = cell.w > 0 ? Around(cell, area) : area;
    }
    m_areas.clear();
    for (const SDL_Rect& cell : cells)
        Add(cell);
    JoinNear(canvas);
}

void FrameChanges::JoinNear(const SDL_Rect& canvas)
{
    std::vector<SDL_Rect> settled;
    for (const SDL_Rect& area : m_areas) {
        SDL_Rect joined;
        if (!SDL_IntersectRect(&area, &canvas, &joined))
            continue;
        // A joined area may now reach others already settled: take them in too.
        for (std::size_t i = 0; i < settled.size();) {
            if (Near(settled[i], joined)) {
                joined = Around(joined, settled[i]);
                settled[i] = settled.back();
                settled.pop_back();
                i = 0;
            } else {
                ++i;
            }
        }
        settled.push_back(joined);
    }
    m_areas.swap(settled);
}

}
