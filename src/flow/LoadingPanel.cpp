#include "flow/LoadingPanel.h"
#include "core/Instance.h"
#include "flow/GameManager.h"
#include <algorithm>

namespace brimoza {

LoadingPanel* LoadingPanel::Instance() { return FindInstance<LoadingPanel>(); }

void LoadingPanel::Fire(const char* trigger)
{
    if (Animator* overlay = animator.Get())
        overlay->Fire(trigger);
}

void LoadingPanel::Open()
{
    if (Entity* spinner = RotatingImage.Get())
        spinner->Show();
    Fire("Open");
    if (Image* fill = loadingImageFilled.Get())
        fill->fillAmount = 0;
}

// The new screen comes in under a plain cover: the loading title and bar go as it starts to uncover,
// so they never show faintly through the screen's own titles.
void LoadingPanel::Close()
{
    if (Entity* spinner = RotatingImage.Get())
        spinner->Hide();
    Fire("Close");
}

void LoadingPanel::OpenAndClose(Handle<Entity> OpenPanel, Handle<Entity> ClosePanel)
{
    if (Entity* spinner = RotatingImage.Get())
        spinner->Hide();
    StartRoutine(OpenAndCloseRoutine(OpenPanel, ClosePanel));
}

// Real-time waits: the overlay also works while a level is paused at time scale 0.
Routine LoadingPanel::OpenAndCloseRoutine(Handle<Entity> OpenPanel, Handle<Entity> ClosePanel)
{
    Fire("Open");
    co_await RealSeconds(CoverSeconds);
    if (Entity* old = ClosePanel.Get())
        old->Hide();
    // A scene change begun meanwhile (Next tapped while a message swapped in) owns the cover now:
    // lifting it would show the screen being left again, and let the next come in uncovered.
    if (GameManager* game = GameManager::Instance(); game && game->IsChangingScene())
        co_return;
    Fire("Close");
    co_await RealSeconds(RevealSeconds);
    if (Entity* fresh = OpenPanel.Get())
        fresh->Show();
}

bool LoadingPanel::IsFilling() const
{
    const Entity* spinner = RotatingImage.Get();
    return loadingImageFilled.Get() && spinner && spinner->IsShown();
}

void LoadingPanel::OnFrame()
{
    if (IsFilling()) {
        Image& fill = *loadingImageFilled.Get();
        fill.fillAmount = std::min(1.0f, fill.fillAmount + static_cast<float>(World().clock.realDelta / FillSeconds));
    }
}

double LoadingPanel::QuietFor() const { return IsFilling() && loadingImageFilled->fillAmount != 1.0f ? 0 : QuietForever; }

}
