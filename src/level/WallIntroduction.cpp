/*
 * Fades an outline in and out each frame, and hides its entity once the launcher's isApplied is
 * set.
 */
#include "level/WallIntroduction.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/SpriteRenderer.h"
#include "level/CircleSpawner.h"
#include <cmath>
#include <numbers>

namespace brimoza {

void WallIntroduction::OnFrame()
{
    CircleSpawner* launcher = CircleSpawner::Instance();
    if (launcher && launcher->isApplied) {
        Owner().Hide();
        return;
    }
    if (!pulses)
        return;
    m_shownFor += World().clock.gameDelta;
    // The cosine starts at full alpha, 0.55 + 0.45 = 1, and dips to 0.1, never quite vanishing.
    if (SpriteRenderer* outline = Owner().Get<SpriteRenderer>())
        outline->colour.a = static_cast<float>(0.55 + 0.45 * std::cos(2 * std::numbers::pi * PulsesPerSecond * m_shownFor));
}

}
