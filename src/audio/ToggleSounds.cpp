/*
 * Ties a screen's sound and music buttons to SoundManager. A toggle first flips the switch there,
 * then repaints the icons from the stored state, so the icons follow the store and hold no state
 * of their own. Without a SoundManager, neither switches nor icons change.
 */
#include "audio/ToggleSounds.h"
#include "audio/SoundManager.h"
#include "core/Instance.h"

namespace brimoza {

namespace {
void ShowState(const std::vector<Handle<Image>>& images, const std::array<Sprite, 2>& sprites, bool on, Colour tint)
{
    for (const Handle<Image>& handle : images)
        if (Image* image = handle.Get()) {
            // Index 0 holds the "on" sprite and 1 the "off" one; images that no longer exist are
            // skipped.
            image->sprite = sprites[on ? 0 : 1];
            image->colour = tint;
        }
}
}

ToggleSounds* ToggleSounds::Instance() { return FindInstance<ToggleSounds>(); }

void ToggleSounds::OnCreated()
{
    // Without this flag the icons keep what they were built with until a swap or toggle is called.
    if (SelfControlButton) {
        SwapSoundSprite();
        SwapMusicSprite();
    }
}

void ToggleSounds::SwapSoundSprite()
{
    if (SoundManager* sound = SoundManager::Instance())
        ShowState(SoundButtonImage, SoundIconSprites, sound->SoundState(), IconColor);
}

// Both icons keep their size in either state.
void ToggleSounds::SwapMusicSprite()
{
    if (SoundManager* sound = SoundManager::Instance())
        ShowState(MusicButtonImage, MusicIconSprites, sound->MusicState(), IconColor);
}

void ToggleSounds::ToggleSound()
{
    if (SoundManager* sound = SoundManager::Instance())
        sound->ToggleSound();
    // Has to follow the toggle, since it reads the state back.
    SwapSoundSprite();
}

void ToggleSounds::ToggleMusic()
{
    if (SoundManager* sound = SoundManager::Instance())
        sound->ToggleMusic();
    SwapMusicSprite();
}

}
