#pragma once
// A short fading trail behind a moving object (the flying ball). It remembers where its object stood
// at the end of each frame, in world space and game time, and draws a row of shrinking, fading dots
// along the last `length` world units of that path. It only looks: nothing of it touches the physics.
#include "core/Colour.h"
#include "core/Component.h"
#include "core/Vector.h"
#include "core/render/Sprite.h"
#include <deque>
#include <vector>

namespace brimoza {

struct WorldSprite;

class Trail : public Component {
public:
    float length { 1.5f };                               // world units of path behind the object
    float lifetime { 0.2f };                             // game seconds a point is kept: a stopped object's trail shrinks away
    float width { 0.4f };                                // world units across, next to the object
    float spacing { 0.08f };                             // world units between two dots
    Colour colour { colours::White.WithAlpha(0.35f) };   // next to the object; fades to nothing
    Sprite sprite;                                       // none: a small circle
    int order { 0 };

    struct Point {
        Vec2 at;
        double time { 0 };
    };
    const std::deque<Point>& Points() const { return m_points; }
    void AppendSprites(std::vector<WorldSprite>& out) const;

    void OnLateStep() override;
    void OnHidden() override { m_points.clear(); }

private:
    void Forget(double now);
    std::deque<Point> m_points;   // newest first
};

}
