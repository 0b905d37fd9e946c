#include "app/TouchFeed.h"
#include "core/Pointer.h"
#include "core/platform/TouchCancel.h"

namespace brimoza {

namespace {
bool TakesTheTouchAway(const SDL_Event& event)
{
    if (event.type == SDL_APP_WILLENTERBACKGROUND)
        return true;
    if (event.type != SDL_WINDOWEVENT)
        return false;
    Uint8 change = event.window.event;
    return change == SDL_WINDOWEVENT_FOCUS_LOST || change == SDL_WINDOWEVENT_HIDDEN || change == SDL_WINDOWEVENT_MINIMIZED;
}
}

TouchFeed::TouchFeed(Pointer& pointer, std::function<Vec2(Vec2)> toReference)
    : m_pointer(pointer)
    , m_toReference(std::move(toReference))
{
}

void TouchFeed::Take(const SDL_Event& event)
{
    if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP)
        TakeFinger(event.tfinger);
    else if (TakesTheTouchAway(event))
        CancelTouch();
}

void TouchFeed::TakeFinger(const SDL_TouchFingerEvent& finger)
{
    // Every lift is asked about, also one of an ignored finger: the platform counts cancels per lift.
    bool cancelled = finger.type == SDL_FINGERUP && WasLiftCancelled(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN && !m_tracking) {
        m_tracking = true;
        m_primary = finger.fingerId;
        m_pointer.Press(m_toReference({ finger.x, finger.y }));
        return;
    }
    if (!m_tracking || finger.fingerId != m_primary)
        return;
    m_pointer.Move(m_toReference({ finger.x, finger.y }));
    if (finger.type != SDL_FINGERUP)
        return;
    if (cancelled)
        m_pointer.Cancel();
    else
        m_pointer.Release();
    m_tracking = false;
}

// A finger still on the glass when its touch was taken away is no longer the pointer: its moves and its
// lift are ignored, and the next finger down aims afresh.
void TouchFeed::CancelTouch()
{
    if (!m_tracking)
        return;
    m_pointer.Cancel();
    m_tracking = false;
}

}
