#include "level/HintTiming.h"
#include "core/Clock.h"
#include "level/WallMover.h"
#include <algorithm>
#include <cmath>
#include <numeric>

namespace brimoza {

namespace {
// Within a hundredth of a unit of the segment between its ends: the wall is on its glide path from
// the start, so its motion repeats from the start too.
bool StartsOnItsPath(const WallDesign& wall)
{
    Vec2 along = wall.mover->b - wall.mover->a;
    Vec2 from = wall.at - wall.mover->a;
    float length = along.x * along.x + along.y * along.y;
    float t = length > 0 ? std::clamp((from.x * along.x + from.y * along.y) / length, 0.0f, 1.0f) : 0;
    return (from - along * t).Length() < 0.01f;
}
}

HintTiming::HintTiming(const HintDesign& hint, std::optional<double> period)
    : m_timed(hint.launchAt > 0)
    , m_span { std::max(0.0, static_cast<double>(hint.launchAt) - hint.launchWithin), hint.launchAt,
        static_cast<double>(hint.launchAt) + hint.launchWithin }
    , m_period(period)
{
}

HintTiming HintTiming::Of(const LevelDesign& level) { return HintTiming(level.hint, SharedRoundTrip(level.walls)); }

std::optional<double> HintTiming::SharedRoundTrip(const std::vector<WallDesign>& walls)
{
    const long longest = std::lround(LongestSharedRoundTrip / Clock::FixedStep);
    long shared = 0;
    for (const WallDesign& wall : walls) {
        if (!wall.mover)
            continue;
        if (!StartsOnItsPath(wall))
            return std::nullopt;
        long steps = WallMover::RoundTripSteps(wall.mover->a, wall.mover->b, wall.mover->speed);
        shared = shared == 0 ? steps : std::lcm(shared, steps);
        if (shared > longest)
            return std::nullopt;
    }
    if (shared == 0)
        return std::nullopt;
    return static_cast<double>(shared) * Clock::FixedStep;
}

HintSpan HintTiming::Round(long round) const
{
    double shift = m_period ? static_cast<double>(round) * *m_period : 0;
    return { m_span.opensAt + shift, m_span.launchAt + shift, m_span.closesAt + shift };
}

std::optional<HintSpan> HintTiming::SpanFrom(double moment) const
{
    if (!m_timed)
        return std::nullopt;
    if (!m_period)
        return m_span.closesAt >= moment ? std::optional(m_span) : std::nullopt;
    // The first round shown opens once the level shows; from then on, the first not yet closed.
    double first = std::ceil((LevelShownAt - m_span.opensAt) / *m_period - 1e-9);
    double unclosed = std::ceil((moment - m_span.closesAt) / *m_period - 1e-9);
    return Round(static_cast<long>(std::max({ 0.0, first, unclosed })));
}

}
