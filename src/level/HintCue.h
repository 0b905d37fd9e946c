#pragma once
// Tells a player who follows a timed hint when to let go. On a level with moving walls the hint's
// path only wins when launched within a span of game time from the level's start: until the span
// opens the path is dimmed under "Wait...", while it is open it pulses under "Now!", and once it has
// closed it dims again and says it is too late. The cue only looks; it touches nothing that flies.
#include "core/Component.h"
#include "core/Entity.h"
#include "core/render/SpriteRenderer.h"
#include "i18n/LanguageText.h"
#include <vector>

namespace brimoza {

class HintCue final : public Component {
public:
    Handle<Entity> Path;                      // the hint's dots; the cue shows only while it is shown
    std::vector<Handle<SpriteRenderer>> Dots;
    Handle<LanguageText> Words;
    Colour DotColour;
    double OpensAt { 0 };                     // game seconds from the level's start
    double ClosesAt { 0 };

    static HintCue* Instance();

    // The level has started: the clock the hint's moment is measured on begins.
    void Start();
    bool Started() const { return started; }
    double SinceStart() const { return sinceStart; }

    void OnFrame() override;

private:
    void Show(EnglishText key, float alpha);

    bool started { false };
    double sinceStart { 0 };
    int shownKey { -1 };
};

}
