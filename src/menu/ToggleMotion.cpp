#include "menu/ToggleMotion.h"
#include "audio/SoundManager.h"
#include "menu/MotionSetting.h"

namespace brimoza {

void ToggleMotion::OnCreated() { SwapMotionSprite(); }

void ToggleMotion::SwapMotionSprite()
{
    if (Image* image = motionButtonImage.Get()) {
        image->sprite = motionIconSprites[MotionSetting::IsReduced() ? 1 : 0];
        image->colour = IconColor;
    }
}

// The same click as the sound switch's, so that both switches answer alike.
void ToggleMotion::Toggle()
{
    MotionSetting::SetReduced(!MotionSetting::IsReduced());
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayToggleWallSound();
    SwapMotionSprite();
}

}
