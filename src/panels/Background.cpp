/*
 * Applies a theme by number to the background picture and its motes, and works out which theme a
 * level has.
 */
#include "panels/Background.h"
#include "core/Instance.h"

namespace brimoza {

Background* Background::Instance() { return FindInstance<Background>(); }

std::optional<int> Background::ThemeOfLevel(int levelNumber)
{
    if (levelNumber < 1 || levelNumber > 64)
        return std::nullopt;
    // Whole-number division makes bands of sixteen: level 16 gives 15 / 16 - 1 = -1, level 17
    // gives 0 and level 64 gives 2.
    return (levelNumber - 1) / 16 - 1;
}

void Background::SetBackground(int id)
{
    Colour tint = colours::White;
    std::size_t gradient = 0;
    if (id != -1) {
        // An unknown id leaves the present theme in place.
        if (id < 0 || id >= static_cast<int>(Colors.size()))
            return;
        const std::array<int, 4>& bytes = Colors[id];
        tint = Colour::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        gradient = 1;
    }
    if (SpriteRenderer* picture = BackgroundSprite.Get())
        picture->colour = tint;
    if (ParticleEffect* motes = particleSystem.Get(); motes && gradient < Gradients.size())
        motes->SetGradient(Gradients[gradient]);
}

}
