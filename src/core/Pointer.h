#pragma once
#include "core/Vector.h"
#include <vector>

namespace brimoza {

// The primary pointer (a finger, or the mouse acting as one), in reference-screen pixels with the
// origin at the top left. Events arrive between frames and are sampled once at the start of a frame,
// so a press and a release within one frame are both seen. A touch the system takes over (a gesture,
// the notification shade, a call) ends cancelled, not released: nothing it began may act on it.
class Pointer {
public:
    bool IsHeld() const { return m_held; }
    bool WasPressed() const { return m_pressed; }
    bool WasReleased() const { return m_released; }
    bool WasCancelled() const { return m_cancelled; }
    Vec2 Position() const { return m_position; }

    void Press(Vec2 at) { Queue(Event::Kind::Press, at); }
    void Move(Vec2 to) { Queue(Event::Kind::Move, to); }
    void Release() { Queue(Event::Kind::Release, m_queuedPosition); }
    void Cancel() { Queue(Event::Kind::Cancel, m_queuedPosition); }

    void Sample()
    {
        m_pressed = m_released = m_cancelled = false;
        for (const Event& event : m_events) {
            m_position = event.at;
            if (event.kind == Event::Kind::Press) {
                m_held = true;
                m_pressed = true;
            } else if (event.kind == Event::Kind::Release && m_held) {
                m_held = false;
                m_released = true;
            } else if (event.kind == Event::Kind::Cancel && m_held) {
                m_held = false;
                m_cancelled = true;
            }
        }
        m_events.clear();
    }

private:
    struct Event {
        enum class Kind {
            Press,
            Move,
            Release,
            Cancel
        } kind;
        Vec2 at;
    };
    void Queue(Event::Kind kind, Vec2 at)
    {
        m_events.push_back({ kind, at });
        m_queuedPosition = at;
    }
    std::vector<Event> m_events;
    Vec2 m_queuedPosition;
    Vec2 m_position;
    bool m_held { false };
    bool m_pressed { false };
    bool m_released { false };
    bool m_cancelled { false };
};

}
