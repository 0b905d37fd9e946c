#pragma once
// Tells a player who follows a timed hint when to let go. On a level with moving walls the hint's
// path only wins when launched within a span of game time from the level's start, and again each
// time the walls come round to the same places: while no span is open the path is dimmed under
// "Wait...", while one is open it pulses under "Now!", and once the last has closed (a span that
// cannot come round) it dims again and says it is too late. The cue only looks; it touches nothing
// that flies.
#include "core/Component.h"
#include "core/render/SpriteRenderer.h"
#include "i18n/LanguageText.h"
#include "level/HintTiming.h"
#include <vector>

namespace brimoza {

class HintCue final : public Component {
public:
    Handle<Entity> hintPath;   // the hint's dots; the cue shows only while it is shown
    std::vector<Handle<SpriteRenderer>> dots;
    Handle<LanguageText> caption;
    Colour dotColour;
    HintTiming timing;
    // Off for a player who asked for less motion: "Now!" shows the path at full strength, still.
    bool pulses { true };

    static HintCue* Instance();

    // The level has started: the clock the hint's moment is measured on begins.
    void Start();
    bool Started() const { return m_started; }
    double SinceStart() const { return m_sinceStart; }
    // The span open now or the next one to open; none once it is too late.
    std::optional<HintSpan> CurrentSpan() const { return timing.SpanFrom(m_sinceStart); }

    void OnFrame() override;

private:
    void Show(EnglishText key, float alpha);

    bool m_started { false };
    double m_sinceStart { 0 };
    int m_shownKey { -1 };
};

}
