#include "level/ScreenShake.h"
#include "core/Runtime.h"
#include "core/render/Camera.h"
#include <cmath>
#include <numbers>

namespace brimoza {

void ScreenShake::Shake() { m_elapsed = 0; }

void ScreenShake::OnFrame()
{
    Camera* camera = Owner().Get<Camera>();
    if (!camera || !IsShaking())
        return;
    m_elapsed += World().clock.realDelta;
    float left = IsShaking() ? 1 - static_cast<float>(m_elapsed) / duration : 0;
    // Two unrelated rates across and up, so the picture trembles rather than swings along a line.
    auto t = static_cast<float>(m_elapsed) * 2 * std::numbers::pi_v<float>;
    float reach = amplitude * left * left;
    camera->shake = { reach * std::sin(t * 19), reach * std::cos(t * 13) };
}

}
