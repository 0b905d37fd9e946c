#pragma once
#include "core/Handle.h"
#include "core/Vector.h"
#include <vector>

namespace brimoza {

class Runtime;
class Pointer;
class Widget;
class Button;

// Turns the pointer into taps on buttons and answers what the pointer is over. A press selects the
// topmost button under it, or none when there is no button there; releasing over the same button taps
// it, and a cancelled touch taps nothing.
class EventSystem {
public:
    explicit EventSystem(Runtime& runtime)
        : m_runtime(runtime)
    {
    }

    void Process(const Pointer& pointer);
    bool IsPointerOverWidget() const;
    Widget* Selected() const { return m_selected.Get(); }
    // The topmost shown widget at `point` that catches the pointer, if any.
    Widget* WidgetAt(Vec2 point) const;
    std::vector<Widget*> ShownWidgets() const;

private:
    Runtime& m_runtime;
    Handle<Button> m_pressed;
    Handle<Widget> m_selected;
    Vec2 m_position;
};

}
