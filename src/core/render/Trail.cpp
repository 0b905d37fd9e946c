#include "core/render/Trail.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/SpriteLibrary.h"
#include "core/render/SpriteRenderer.h"

namespace brimoza {

void Trail::OnLateStep()
{
    double now = World().clock.gameTime;
    Vec2 at = Owner().WorldPosition().XY();
    // An object at rest adds nothing, so the points keep their age and the trail runs out.
    if (m_points.empty() || (at - m_points.front().at).Length() > 1e-4f)
        m_points.push_front({ at, now });
    Forget(now);
}

// Old points go, and so do those beyond the trail's length.
void Trail::Forget(double now)
{
    while (m_points.size() > 1 && now - m_points.back().time > lifetime)
        m_points.pop_back();
    float walked = 0;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        walked += (m_points[i].at - m_points[i - 1].at).Length();
        if (walked > length) {
            m_points.resize(i + 1);
            break;
        }
    }
}

void Trail::AppendSprites(std::vector<WorldSprite>& out) const
{
    if (m_points.size() < 2 || !(length > 0) || !(spacing > 0))
        return;
    static const Sprite circle = SpriteNamed("circle");
    const Sprite& look = sprite ? sprite : circle;
    // Dots from just behind the object backwards; each dot is as small and as faint as it is far.
    float walked = 0;
    float next = spacing;
    for (std::size_t i = 1; i < m_points.size() && next < length; ++i) {
        Vec2 from = m_points[i - 1].at, to = m_points[i].at;
        float span = (to - from).Length();
        for (; next <= walked + span && next < length; next += spacing) {
            float along = span > 0 ? (next - walked) / span : 0;
            float left = 1 - next / length;
            Vec2 centre = from + (to - from) * along;
            out.push_back({ look, colour.WithAlpha(colour.a * left), centre, Vec2 { width, width } * left, 0, order });
        }
        walked += span;
    }
}

}
