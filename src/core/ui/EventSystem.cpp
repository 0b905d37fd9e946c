#include "core/ui/EventSystem.h"
#include "core/Entity.h"
#include "core/Pointer.h"
#include "core/Runtime.h"
#include "core/ui/Button.h"
#include "core/ui/DrawOrder.h"

namespace brimoza {

namespace {
// A fully faded widget (an overlay at rest) lets the pointer through.
constexpr float InvisibleAlpha = 0.01f;
}

void EventSystem::Process(const Pointer& pointer)
{
    m_position = pointer.Position();
    if (pointer.WasPressed()) {
        Widget* hit = WidgetAt(m_position);
        auto* button = dynamic_cast<Button*>(hit);
        m_pressed = HandleTo(button);
        // A press off every button selects none: a button pressed long before must not still count as
        // the one under the finger.
        m_selected = HandleTo(static_cast<Widget*>(button));
    }
    if (pointer.WasReleased()) {
        Button* pressed = m_pressed.Get();
        m_pressed.Reset();
        if (pressed && WidgetAt(m_position) == pressed)
            pressed->Tap();
    }
    // The system took the touch over: whatever the finger was on, it never let go there.
    if (pointer.WasCancelled())
        m_pressed.Reset();
}

Widget* EventSystem::WidgetAt(Vec2 point) const
{
    Widget* topmost = nullptr;
    ForEachInDrawOrder(m_runtime, [&](Entity& entity) {
        for (auto& component : entity.Components())
            if (auto* widget = dynamic_cast<Widget*>(component.get()))
                if (widget->catchesPointer && widget->EffectiveAlpha() > InvisibleAlpha && widget->HitRect().Contains(point))
                    topmost = widget;
    });
    return topmost;
}

bool EventSystem::IsPointerOverWidget() const { return WidgetAt(m_position) != nullptr; }

std::vector<Widget*> EventSystem::ShownWidgets() const
{
    std::vector<Widget*> shown;
    ForEachInDrawOrder(m_runtime, [&](Entity& entity) {
        for (auto& component : entity.Components())
            if (auto* widget = dynamic_cast<Widget*>(component.get()))
                shown.push_back(widget);
    });
    return shown;
}

}
