/*
 * Each frame advances the clock begun by Start, asks the timing for the current span and sets the
 * dots' alpha and the caption to match.
 */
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
    m_started = true;
    m_sinceStart = 0;
}

void HintCue::OnFrame()
{
    // Time counts even while the path is hidden, so a hint shown late still matches the walls.
    if (m_started)
        m_sinceStart += World().clock.gameDelta;
    Entity* path = hintPath.Get();
    bool shown = path && path->IsShown();
    if (LanguageText* words = caption.Get())
        words->Owner().SetShown(shown);
    if (!shown)
        return;
    std::optional<HintSpan> span = CurrentSpan();
    if (!span)
        Show(EnglishText::HintTooLate, DimAlpha);
    else if (m_sinceStart < span->opensAt)
        Show(EnglishText::HintWait, DimAlpha);
    else if (!pulses)
        Show(EnglishText::HintNow, 1);
    else
        Show(EnglishText::HintNow, 0.6f + 0.4f * static_cast<float>(std::cos(2 * M_PI * PulsesPerSecond * (m_sinceStart - span->opensAt))));
}

void HintCue::Show(EnglishText key, float alpha)
{
    for (const Handle<SpriteRenderer>& dot : dots)
        if (SpriteRenderer* sprite = dot.Get())
            sprite->colour = dotColour.WithAlpha(alpha);
    // The alpha may change every frame, but the caption is refilled only for a new key; the
    // initial -1 lets the first one through.
    if (m_shownKey == static_cast<int>(key))
        return;
    m_shownKey = static_cast<int>(key);
    if (LanguageText* words = caption.Get()) {
        words->englishText = key;
        words->SetText();
    }
}

}
