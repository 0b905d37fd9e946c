/*
 * Turns an aim angle into a screen point through the launcher and the main camera, and plays a
 * held press and its release there in frames of 1/60 s.
 */
#include "headless/Aiming.h"
#include "core/Pointer.h"
#include "core/Runtime.h"
#include "core/render/Camera.h"
#include "level/CircleSpawner.h"
#include <cmath>
#include <numbers>

namespace brimoza {

namespace {
constexpr float AimReach = 3;
constexpr double Frame = 1.0 / 60;
}

std::optional<Vec2> AimPoint(float degrees)
{
    CircleSpawner* launcher = CircleSpawner::Instance();
    Camera* camera = MainCamera();
    if (!launcher || !camera)
        return std::nullopt;
    // 90 degrees gives the launcher's own x and its y plus 3.
    float radians = degrees * std::numbers::pi_v<float> / 180;
    Vec3 origin = launcher->Position();
    return camera->WorldToScreen({ origin.x + AimReach * std::cos(radians), origin.y + AimReach * std::sin(radians) });
}

bool AimAndRelease(Runtime& runtime, float degrees, int frames)
{
    // Worked out once: a launcher that moves during the held frames is not followed.
    std::optional<Vec2> point = AimPoint(degrees);
    if (!point)
        return false;
    runtime.pointer.Press(*point);
    for (int i = 0; i < frames; ++i)
        runtime.RunFrame(Frame);
    runtime.pointer.Release();
    runtime.RunFrame(Frame);
    runtime.RunFrame(Frame);
    return true;
}

}
