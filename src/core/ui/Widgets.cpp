/*
 * Works out where widgets stand on the screen and how opaque they are, and runs the press and
 * switch logic of buttons and toggles. Sizes and hit margins are multiplied by the owner's world
 * scale, so the drawn and the tappable rectangle grow together. A toggle shows its state through a
 * child entity, and switching it on switches off the siblings of its group.
 */
#include "core/Animator.h"
#include "core/Entity.h"
#include "core/ui/Button.h"
#include "core/ui/Toggle.h"
#include <algorithm>

namespace brimoza {

Rect Widget::ScreenRect() const
{
    Vec3 centre = Owner().WorldPosition();
    Vec2 scale = Owner().WorldScale();
    float w = width * scale.x;
    float h = height * scale.y;
    return { centre.x - w / 2, centre.y - h / 2, w, h };
}

Rect Widget::HitRect() const
{
    Rect rect = ScreenRect();
    Vec2 scale = Owner().WorldScale();
    float x = hitMargin.x * scale.x, y = hitMargin.y * scale.y;
    return { rect.left - x, rect.top - y, rect.width + 2 * x, rect.height + 2 * y };
}

void Widget::GrowHitAreaToFingerSize()
{
    // A side already longer than SmallestTapTarget gives a negative value here, and max then keeps
    // the present margin.
    hitMargin = { std::max(hitMargin.x, (SmallestTapTarget - width) / 2), std::max(hitMargin.y, (SmallestTapTarget - height) / 2) };
}

float Widget::EffectiveAlpha() const
{
    float alpha = colour.a;
    for (const Entity* entity = &Owner(); entity; entity = entity->Parent())
        if (const Animator* animator = entity->Get<Animator>())
            alpha *= animator->Alpha();
    return alpha;
}

void Button::Tap()
{
    if (!interactable || !Owner().IsShown())
        return;
    // Both lists are copied, so a listener that adds or removes listeners cannot disturb the
    // loops.
    auto sceneListeners = m_sceneListeners;
    auto runtimeListeners = m_runtimeListeners;
    for (auto& listener : sceneListeners)
        listener();
    for (auto& listener : runtimeListeners)
        listener();
}

void Toggle::OnCreated() { ShowMark(); }

void Toggle::SetOn(bool on)
{
    if (m_on == on)
        return;
    // Stored before anything is called: a listener that sets the same value again stops at the
    // check above.
    m_on = on;
    if (on)
        SwitchOffSiblings();
    ShowMark();
    auto listeners = m_changed;
    for (auto& listener : listeners)
        listener(on);
}

void Toggle::SwitchOffSiblings()
{
    if (group.empty() || !Owner().Parent())
        return;
    for (Entity* sibling : Owner().Parent()->Children())
        if (Toggle* other = sibling->Get<Toggle>(); other && other != this && other->group == group)
            other->SetOn(false);
}

void Toggle::ShowMark()
{
    if (Entity* mark = Owner().FindChild("Checkmark"))
        mark->SetShown(m_on);
}

}
