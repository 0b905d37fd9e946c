#include "core/render/Camera.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/ui/Widget.h"
#include <sstream>

namespace brimoza {

namespace {
constexpr Vec2 ScreenCentre { ReferenceWidth / 2, ReferenceHeight / 2 };
}

float Camera::UsableHalfHeight() const
{
    if (halfHeight > 0)
        return halfHeight;
    if (!m_reportedHalfHeight) {
        m_reportedHalfHeight = true;
        std::ostringstream message;
        message << "Camera on \"" << Owner().name << "\": halfHeight must be above 0, got " << halfHeight << "; using " << DefaultHalfHeight;
        World().Log().Write(message.str());
    }
    return DefaultHalfHeight;
}

float Camera::HalfWidth() const { return UsableHalfHeight() * ReferenceWidth / ReferenceHeight; }

Vec2 Camera::Centre() const { return Owner().WorldPosition().XY(); }

WorldRect Camera::View() const
{
    Vec2 half { HalfWidth(), UsableHalfHeight() };
    return { Centre() - half, Centre() + half };
}

float Camera::PixelsPerUnit() const { return ScreenCentre.y / UsableHalfHeight(); }

Vec2 Camera::WorldToScreen(Vec2 world) const
{
    Vec2 offset = (world - Centre()) * PixelsPerUnit();
    return { ScreenCentre.x + offset.x, ScreenCentre.y - offset.y };
}

Vec2 Camera::ScreenToWorld(Vec2 screenReferencePixel) const
{
    Vec2 offset = screenReferencePixel - ScreenCentre;
    return Centre() + Vec2 { offset.x, -offset.y } * (1 / PixelsPerUnit());
}

// Until a camera exists nothing can be in view, so the view test starts with the first one.
void Camera::OnCreated() { World().Views(); }

// Asked for many times a frame (the view test, world-anchored widgets, aiming): the camera found last
// is kept while it is still shown and not destroyed.
Camera* MainCamera(const Runtime& runtime)
{
    static Handle<Camera> kept;
    if (Camera* camera = kept.Get(); camera && &camera->World() == &runtime && !camera->Owner().IsDestroyed() && camera->Owner().IsShown())
        return camera;
    kept.Reset();
    for (const auto& entity : runtime.Entities())
        if (!entity->IsDestroyed() && entity->IsShown())
            if (Camera* camera = entity->Get<Camera>()) {
                kept = HandleTo(camera);
                return camera;
            }
    return nullptr;
}

Camera* MainCamera() { return Runtime::Exists() ? MainCamera(Runtime::Current()) : nullptr; }

}
