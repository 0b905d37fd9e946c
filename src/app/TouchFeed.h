#pragma once
// Turns the window's SDL events into the runtime's pointer: the first finger down is the pointer
// (the mouse comes as a finger too), and the others are ignored until it lifts. A touch that the
// system takes away ends cancelled, not released: a cancel the platform reports on a lifted finger,
// the window losing the focus or being hidden, the app going to the background.
#include "core/Vector.h"
#include <SDL.h>
#include <functional>

namespace brimoza {

class Pointer;

class TouchFeed {
public:
    // `toReference` takes a finger's place as fractions of the window to the 540x960 screen.
    TouchFeed(Pointer& pointer, std::function<Vec2(Vec2)> toReference);

    void Take(const SDL_Event& event);

private:
    void TakeFinger(const SDL_TouchFingerEvent& finger);
    void CancelTouch();

    Pointer& m_pointer;
    std::function<Vec2(Vec2)> m_toReference;
    bool m_tracking { false };
    SDL_FingerID m_primary { 0 };
};

}
