#pragma once
#include "core/Colour.h"
#include "core/Component.h"
#include "core/render/Sprite.h"
#include "core/ui/Image.h"
#include <array>
#include <vector>

namespace brimoza {

// Sits on a screen's sound and music buttons: flips the switches and shows icons that match them.
class ToggleSounds : public Component {
public:
    bool SelfControlButton { false };
    std::vector<Handle<Image>> SoundButtonImage;
    std::array<Sprite, 2> SoundIconSprites;   // on, off
    std::vector<Handle<Image>> MusicButtonImage;
    std::array<Sprite, 2> MusicIconSprites;   // on, off
    Colour IconColor { colours::White };

    static ToggleSounds* Instance();

    void SwapSoundSprite();
    void SwapMusicSprite();
    void ToggleSound();
    void ToggleMusic();

    void OnCreated() override;
};

}
