#pragma once
// The level is laid out in world units with y up and seen through one orthographic camera that fills
// the 540x960 portrait reference screen. The camera's object position is the centre of the view; the
// camera does not turn or zoom with its object's rotation and scale: `halfHeight` is the zoom.
#include "core/Component.h"
#include "core/Vector.h"

namespace brimoza {

class Runtime;

// An upright rectangle in world units.
struct WorldRect {
    Vec2 min;
    Vec2 max;

    // Touching edges do not count: a ball resting exactly on the screen's edge is already off it.
    bool Overlaps(const WorldRect& other) const
    {
        return min.x < other.max.x && max.x > other.min.x && min.y < other.max.y && max.y > other.min.y;
    }
};

class Camera : public Component {
public:
    static constexpr float DefaultHalfHeight = 5;
    // World units visible above and below the centre; the width follows the screen's 540:960 shape.
    // One that is not above 0 is reported once and the default is used instead.
    float halfHeight { DefaultHalfHeight };
    // World units the picture is moved by (a screen shake), all but what the camera's own object
    // carries (the sky behind). Only the drawing moves: what the camera sees, and so the view test
    // and where a touch aims, stays where the camera stands.
    Vec2 shake {};

    float HalfWidth() const;
    WorldRect View() const;
    // Reference pixels: origin at the top left of the screen, y down.
    Vec2 WorldToScreen(Vec2 world) const;
    // Where a world point is drawn: WorldToScreen moved by the shake.
    Vec2 DrawnAt(Vec2 world) const { return WorldToScreen(world + shake); }
    Vec2 ScreenToWorld(Vec2 screenReferencePixel) const;
    // Reference pixels per world unit.
    float PixelsPerUnit() const;
    bool Sees(const WorldRect& area) const { return View().Overlaps(area); }

    void OnCreated() override;

private:
    Vec2 Centre() const;
    float UsableHalfHeight() const;
    mutable bool m_reportedHalfHeight { false };
};

// The first shown camera of the runtime, kept as the main camera until it is hidden or destroyed; or
// none: then nothing is drawn in the world and nothing is in view. The form without a runtime finds
// none when no runtime exists.
Camera* MainCamera(const Runtime& runtime);
Camera* MainCamera();

}
