#pragma once
// Where a frame differs from the one before it, in output pixels: the places of what went, came or
// changed between two lists of drawn things. Things that stayed keep their order (they are matched
// front to back as a common run of both lists), so every pixel outside these areas is covered by the
// same things in the same order as before and is already right on the screen.
#include <SDL.h>
#include <cstddef>
#include <span>
#include <vector>

namespace brimoza {

class FrameChanges {
public:
    void Clear() { m_areas.clear(); }
    void Add(const SDL_Rect& area);
    // Clips every area to `canvas` and joins those that touch or lie close, so that no two overlap:
    // fewer, larger areas cost less to redraw than many small ones, each of which walks the whole
    // frame's list.
    void Settle(const SDL_Rect& canvas);
    const std::vector<SDL_Rect>& Areas() const { return m_areas; }

    // `before` and `now` are the lists drawn last frame and this one, with the places they cover.
    template <class Thing>
    void AddDifferences(std::span<const Thing> before, std::span<const SDL_Rect> beforePlaces, std::span<const Thing> now,
        std::span<const SDL_Rect> nowPlaces);

private:
    void JoinNear(const SDL_Rect& canvas);

    // How far ahead a list is searched for the other's next thing: a burst of particles born at once,
    // or a panel of widgets shown, comes in one run.
    static constexpr std::size_t LookAhead = 24;

    template <class Thing>
    static std::size_t StepsTo(std::span<const Thing> list, std::size_t from, const Thing& wanted)
    {
        for (std::size_t step = 1; step <= LookAhead && from + step < list.size(); ++step)
            if (list[from + step] == wanted)
                return step;
        return 0;
    }

    std::vector<SDL_Rect> m_areas;
};

template <class Thing>
void FrameChanges::AddDifferences(std::span<const Thing> before, std::span<const SDL_Rect> beforePlaces, std::span<const Thing> now,
    std::span<const SDL_Rect> nowPlaces)
{
    std::size_t old = 0, fresh = 0;
    while (old < before.size() && fresh < now.size()) {
        if (before[old] == now[fresh]) {
            ++old;
            ++fresh;
            continue;
        }
        std::size_t came = StepsTo(now, fresh, before[old]);
        std::size_t went = StepsTo(before, old, now[fresh]);
        if (came && (!went || came <= went)) {
            for (std::size_t end = fresh + came; fresh < end; ++fresh)
                Add(nowPlaces[fresh]);
        } else if (went) {
            for (std::size_t end = old + went; old < end; ++old)
                Add(beforePlaces[old]);
        } else {
            Add(beforePlaces[old++]);
            Add(nowPlaces[fresh++]);
        }
    }
    for (; old < before.size(); ++old)
        Add(beforePlaces[old]);
    for (; fresh < now.size(); ++fresh)
        Add(nowPlaces[fresh]);
}

}
