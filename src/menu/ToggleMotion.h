#pragma once
// Sits on the settings panel's motion button, beside the sound and music buttons: flips the choice of
// less motion and shows an icon that matches it.
#include "core/Colour.h"
#include "core/Component.h"
#include "core/render/Sprite.h"
#include "core/ui/Image.h"
#include <array>

namespace brimoza {

class ToggleMotion final : public Component {
public:
    Handle<Image> motionButtonImage;
    std::array<Sprite, 2> motionIconSprites;   // full motion, less motion
    Colour IconColor { colours::White };

    void SwapMotionSprite();
    void Toggle();

    void OnCreated() override;
};

}
