#pragma once
#include "core/Entity.h"
#include "core/ui/Button.h"
#include <functional>
#include <string>
#include <vector>

namespace brimoza {

// A switch. Toggles that share a group name under the same parent act as radio buttons: switching
// one on switches the others off, and tapping the one that is on leaves it on.
class Toggle : public Button {
public:
    std::string group;

    bool IsOn() const { return m_on; }
    void SetOn(bool on);
    void WhenChanged(std::function<void(bool)> listener) { m_changed.push_back(std::move(listener)); }
    void OnCreated() override;
    void Tap() override
    {
        if (interactable && Owner().IsShown() && !(m_on && !group.empty()))
            SetOn(!m_on);
        Button::Tap();
    }

private:
    void SwitchOffSiblings();
    void ShowMark();
    bool m_on { false };
    std::vector<std::function<void(bool)>> m_changed;
};

}
