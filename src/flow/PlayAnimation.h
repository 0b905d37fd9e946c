#pragma once
#include "core/Animator.h"
#include "core/Component.h"
#include <string>

namespace brimoza {

// Fires a trigger every time its object is shown, the first time included.
class PlayAnimation : public Component {
public:
    Handle<Animator> CanvasAnimator;
    std::string Trigger;

    void OnShown() override
    {
        if (Animator* animator = CanvasAnimator.Get())
            animator->Fire(Trigger);
    }
};

}
