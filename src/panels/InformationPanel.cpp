/*
 * Shows one panel in three layouts: a plain message, an unlocked item, or a message with an OK
 * button. SetInfoText, UnlockItem and EnableOKButton only fill it in; it appears through Open,
 * which plays the animation, or OpenBehindCover, which swaps it in while the loading panel covers
 * the screen. m_openedBehindCover remembers which way was taken, so that Close leaves the same
 * way. m_swapping blocks OpenBehindCover and Close while a swap runs.
 */
#include "panels/InformationPanel.h"
#include "core/Instance.h"
#include "core/Routine.h"
#include "flow/GameManager.h"
#include "flow/LoadingPanel.h"
#include "i18n/LanguageManager.h"

namespace brimoza {

InformationPanel* InformationPanel::Instance() { return FindInstance<InformationPanel>(); }

void InformationPanel::OnCreated()
{
    if (Entity* cross = CrossButton.Get()) {
        crossButtonImage = HandleTo(cross->Get<Image>());
        crossButtonBtn = HandleTo(cross->Get<Button>());
        crossButtonText = HandleTo(cross->GetInChildren<Label>());
    }
    if (Label* unlock = UnlockText.Get())
        unlockTextLanguageText = HandleTo(unlock->Owner().Get<LanguageText>());
    if (Label* info = infoText.Get())
        languageText = HandleTo(info->Owner().Get<LanguageText>());
}

void InformationPanel::Fire(const char* trigger)
{
    if (Animator* live = animator.Get())
        live->Fire(trigger);
}

void InformationPanel::Open()
{
    // Clearing both marks makes this a plain message: Close plays its animation and
    // CloseWithTheScreen leaves it alone.
    m_open = true;
    m_openedBehindCover = false;
    m_ofTheScreen = false;
    Fire("Open");
}

void InformationPanel::OpenBehindCover(bool ofThisScreen)
{
    if (m_swapping)
        return;
    m_open = true;
    m_openedBehindCover = true;
    m_ofTheScreen = ofThisScreen;
    StartRoutine(SwapBehindCover(OpenAtOnce));
}

// The scene change's cover is over the screen: the message can go at once, unseen.
void InformationPanel::CloseWithTheScreen()
{
    // Only a message opened by OpenBehindCover(true) and not yet closed goes with the screen;
    // others stay.
    if (!m_ofTheScreen)
        return;
    m_ofTheScreen = false;
    m_open = false;
    m_openedBehindCover = false;
    Fire(CloseAtOnce);
}

// A second tap on the cross while the cover comes must not start another one.
void InformationPanel::Close()
{
    if (m_swapping)
        return;
    m_ofTheScreen = false;
    m_open = false;
    if (!m_openedBehindCover) {
        Fire("Close");
        return;
    }
    m_openedBehindCover = false;
    StartRoutine(SwapBehindCover(CloseAtOnce));
}

void InformationPanel::OpenAfterSceneChange() { StartRoutine(OpenOnceTheSceneIsIn()); }

Routine InformationPanel::OpenOnceTheSceneIsIn()
{
    // Without a game manager the wait is over at once.
    co_await Until([] {
        GameManager* game = GameManager::Instance();
        return !game || !game->IsChangingScene();
    });
    Open();
}

Routine InformationPanel::SwapBehindCover(const char* trigger)
{
    m_swapping = true;
    if (LoadingPanel* overlay = LoadingPanel::Instance()) {
        overlay->OpenAndClose({}, {});
        // The trigger is held back until the cover is up, so the jump is not seen. Without a
        // loading panel it fires with no wait.
        co_await RealSeconds(LoadingPanel::CoverSeconds);
    }
    Fire(trigger);
    m_swapping = false;
}

void InformationPanel::ShowObject(Widget* widget, bool shown)
{
    if (widget)
        widget->Owner().SetShown(shown);
}

// A disabled cross stays in place but shows nothing and takes no tap.
void InformationPanel::EnableCross(bool enabled)
{
    if (Image* image = crossButtonImage.Get())
        image->colour.a = enabled ? 1 : 0;
    if (Button* button = crossButtonBtn.Get())
        button->interactable = enabled;
    if (Label* label = crossButtonText.Get())
        label->colour.a = enabled ? 1 : 0;
}

void InformationPanel::SetMessageKey(EnglishText key)
{
    if (LanguageText* text = languageText.Get()) {
        text->englishText = key;
        text->SetText();
    }
}

void InformationPanel::ShowKeyedMessage(EnglishText key)
{
    // SetInfoText leaves the message text alone, so the key set here is what Open then shows.
    SetMessageKey(key);
    SetInfoText();
    Open();
}

void InformationPanel::SetInfoText()
{
    // Undoes what UnlockItem and EnableOKButton may have left: a disabled cross, an OK button, an
    // item picture and the unlock text.
    EnableCross(true);
    if (Entity* cross = CrossButton.Get())
        cross->Show();
    ShowObject(OKButton.Get(), false);
    ShowObject(ItemImage.Get(), false);
    if (Label* unlock = UnlockText.Get())
        unlock->text.clear();
    ShowObject(infoText.Get(), true);
}

std::string InformationPanel::InformationText() const { return infoText ? infoText->text : std::string(); }

void InformationPanel::InformationText(const std::string& text)
{
    if (Label* info = infoText.Get())
        info->text = text;
    SetInfoText();
}

void InformationPanel::UnlockItem(int id)
{
    EnableCross(true);
    if (Entity* cross = CrossButton.Get())
        cross->Show();
    ShowObject(OKButton.Get(), false);
    ShowObject(ItemImage.Get(), true);
    ShowObject(UnlockText.Get(), true);
    if (Label* info = infoText.Get())
        info->text.clear();
    if (LanguageText* unlock = unlockTextLanguageText.Get()) {
        unlock->englishText = EnglishText::CongratsYouUnlockedSomething;
        unlock->SetText();
    }
    // Ids count from 1 and the lists from 0: id 3 takes ItemSprites[2] and itemNames[2]. An id
    // outside the sprites keeps the picture and name as they were, and one beyond the names shows
    // the sprite's own name.
    if (id >= 1 && id <= static_cast<int>(ItemSprites.size())) {
        const Sprite& picture = ItemSprites[id - 1];
        if (Image* image = ItemImage.Get())
            image->sprite = picture;
        LanguageManager* language = LanguageManager::Instance();
        if (Label* name = ItemNameText.Get()) {
            if (language && static_cast<std::size_t>(id) <= itemNames.size())
                name->text = language->GetText(itemNames[id - 1]);
            else
                name->text = picture ? picture->name : std::string();
        }
    }
    CurrentBall = id;
}

void InformationPanel::EnableOKButton(int phase)
{
    EnableCross(false);
    Button* ok = OKButton.Get();
    ShowObject(ok, true);
    // The button serves one message after another, so earlier listeners must go first, or an old
    // phase 2 would still load the first level.
    if (ok)
        ok->ClearTapListeners();
    if (Label* unlock = UnlockText.Get())
        unlock->text.clear();
    ShowObject(ItemImage.Get(), false);
    if (!ok)
        return;
    Handle<InformationPanel> self = HandleTo(*this);
    auto close = [self] {
        if (InformationPanel* live = self.Get())
            live->Close();
    };
    // Phase 2 loads the first level besides closing the panel; other phases only close it.
    if (phase == 2)
        ok->AddTapListener([] {
            if (GameManager* game = GameManager::Instance())
                game->LoadScene(SceneOrder::FirstLevel, false);
        });
    ok->AddTapListener(close);
}

void InformationPanel::SelectBall()
{
    // An id of -1 means there is no item to choose.
    if (CurrentBall == -1 || !chooseBall)
        return;
    chooseBall(CurrentBall);
}

}
