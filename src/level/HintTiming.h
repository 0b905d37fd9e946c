#pragma once
// When a timed hint's launch wins, on the game clock from the level's start (StartLevel). The file
// gives one span, `launchAt` ± `launchWithin`; the moving walls glide back and forth, so the same
// moment comes round once every round trip they share, and so does the span. A player can only follow
// the spans that open once the level is in full view: the first one shown is the first that opens
// after the loading overlay has gone.
//
// The walls repeat together only when each starts on its own glide path (between its two ends) and
// their round trips have a common multiple of at most LongestSharedRoundTrip: otherwise the span is
// the file's alone and does not come round.
#include "flow/LoadingPanel.h"
#include "level/LevelFile.h"
#include <optional>

namespace brimoza {

// Game seconds from the level's start until the overlay has uncovered it: the level starts as the
// overlay starts to fade, and game time runs with real time while it fades.
inline constexpr double LevelShownAt = LoadingPanel::UncoverSeconds;
// A span has to be at least this long for a player to let go inside it.
inline constexpr double ShortestSpan = 0.4;
// A player who follows an untimed hint lets go about this long after the level shows.
inline constexpr double UntimedHintDelay = 3;
// Waiting longer than this for the walls to come round is no help to anyone.
inline constexpr double LongestSharedRoundTrip = 20;

struct HintSpan {
    double opensAt { 0 };
    double launchAt { 0 };   // the middle, where the hint's path was flown
    double closesAt { 0 };
};

class HintTiming {
public:
    HintTiming() = default;
    HintTiming(const HintDesign& hint, std::optional<double> period);
    static HintTiming Of(const LevelDesign& level);

    // The moving walls' shared round trip in game seconds; none when the span does not come round.
    static std::optional<double> SharedRoundTrip(const std::vector<WallDesign>& walls);

    bool Timed() const { return m_timed; }
    std::optional<double> Period() const { return m_period; }
    // The span that is open at `moment` or opens next, among those the player is shown; none once the
    // last has closed. When the span does not come round, the file's span is shown even if it opens
    // before the level shows (the level checker refuses such a level).
    std::optional<HintSpan> SpanFrom(double moment) const;
    std::optional<HintSpan> FirstShown() const { return SpanFrom(0); }

private:
    HintSpan Round(long round) const;

    bool m_timed { false };
    HintSpan m_span;
    std::optional<double> m_period;
};

}
