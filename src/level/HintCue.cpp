#include "level/HintCue.h"
#include "core/Instance.h"
#include <cmath>

namespace brimoza {

namespace {
constexpr float DimAlpha = 0.25f;
constexpr double PulsesPerSecond = 2.5;
}

HintCue* HintCue::Instance() { return FindInstance<HintCue>(); }

void HintCue::Start()
{
    started = true;
    sinceStart = 0;
}

void HintCue::OnFrame()
{
    if (started)
        sinceStart += World().clock.gameDelta;
    Entity* path = Path.Get();
    bool shown = path && path->IsShown();
    if (LanguageText* words = Words.Get())
        words->Owner().SetShown(shown);
    if (!shown)
        return;
    std::optional<HintSpan> span = CurrentSpan();
    if (!span)
        Show(EnglishText::HintTooLate, DimAlpha);
    else if (sinceStart < span->opensAt)
        Show(EnglishText::HintWait, DimAlpha);
    else if (!pulses)
        Show(EnglishText::HintNow, 1);
    else
        Show(EnglishText::HintNow, 0.6f + 0.4f * static_cast<float>(std::cos(2 * M_PI * PulsesPerSecond * (sinceStart - span->opensAt))));
}

void HintCue::Show(EnglishText key, float alpha)
{
    for (const Handle<SpriteRenderer>& dot : Dots)
        if (SpriteRenderer* sprite = dot.Get())
            sprite->colour = DotColour.WithAlpha(alpha);
    if (shownKey == static_cast<int>(key))
        return;
    shownKey = static_cast<int>(key);
    if (LanguageText* words = Words.Get()) {
        words->englishText = key;
        words->SetText();
    }
}

}
