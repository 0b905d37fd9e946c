#pragma once
// Tints the scene's background picture and recolours its drifting motes to one of six themes: the
// default (-1) and five colour themes (0 to 4). Levels pick theirs by level band; the menu applies the
// one its last panel switch chose.
#include "core/Colour.h"
#include "core/Component.h"
#include "core/render/ParticleEffect.h"
#include "core/render/SpriteRenderer.h"
#include <array>
#include <optional>
#include <vector>

namespace brimoza {

class Background : public Component {
public:
    Handle<SpriteRenderer> BackgroundSprite;
    Handle<ParticleEffect> particleSystem;
    // 0: the default theme's motes; 1: the motes of every colour theme.
    std::vector<Gradient> Gradients;
    std::vector<std::array<int, 4>> Colors { { 248, 137, 137, 255 }, { 207, 61, 61, 255 }, { 159, 69, 129, 255 },
        { 65, 64, 59, 255 }, { 159, 127, 69, 255 } };
    std::vector<std::array<int, 4>> ParticleColors { { 108, 41, 41, 255 } };

    static Background* Instance();
    // The theme of a level: -1 for levels 1-16, then 0, 1 and 2 for each further sixteen; none
    // outside 1 to 64.
    static std::optional<int> ThemeOfLevel(int levelNumber);

    void SetBackground(int id);
};

}
