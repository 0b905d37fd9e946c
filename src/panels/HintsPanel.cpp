/*
 * Keeps the hint count, shows it on the button and writes each change made through Hints to the
 * player record. Initialize reads the count from that record; UseHint and the advert's reward both
 * change it through Hints. Init places the button for the active scene, and the two wired
 * callbacks reach the running level.
 */
#include "panels/HintsPanel.h"
#include "ads/RewardedAdRequest.h"
#include "core/Instance.h"
#include "flow/GameManager.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include <algorithm>

namespace brimoza {

HintsPanel* HintsPanel::Instance() { return FindInstance<HintsPanel>(); }

void HintsPanel::OnCreated()
{
    if (Entity* button = hintsButton.Get())
        HintsButtonText = HandleTo(button->GetInChildren<Label>());
}

void HintsPanel::ShowCount()
{
    if (Label* label = HintsButtonText.Get())
        label->text = std::to_string(hints);
}

void HintsPanel::Initialize()
{
    hints = DataSaver::PlayerData().Hints;
    ShowCount();
}

void HintsPanel::Hints(int value)
{
    hints = value;
    ShowCount();
    DataSaver::PlayerData().HintsProperty(hints);
}

void HintsPanel::Init()
{
    // The scene is read at the moment of the call, so Init has to run again after a scene change
    // for the button to move.
    bool onMenu = World().ActiveScene() == SceneOrder::MainMenu;
    if (Entity* use = UseHintButton.Get())
        use->SetShown(!onMenu);
    Entity* button = hintsButton.Get();
    Entity* anchor = (onMenu ? HintsButtonMainMenuTransform : HintsButtonGameplayTransform).Get();
    if (!button || !anchor)
        return;
    button->SetParent(anchor);
    button->SetPosition({});
}

void HintsPanel::HintsButtonOnClick()
{
    Entity* window = panel.Get();
    // A tap while the panel is already open does nothing, so the level is not paused a second
    // time.
    if (!window || window->IsShownSelf())
        return;
    if (World().ActiveScene() != SceneOrder::MainMenu && pauseTheLevel)
        pauseTheLevel();
    window->Show();
}

// A level paused by opening the panel stays paused: resuming belongs to the level's own controls.
void HintsPanel::CloseHintsPanel()
{
    if (Entity* window = panel.Get())
        window->Hide();
}

void HintsPanel::UseHint()
{
    if (hints <= 0)
        return;
    // The hint is spent and stored and the flag raised before the restart, so the restarted level
    // finds both in place.
    Hints(hints - 1);
    if (GameManager* game = GameManager::Instance())
        game->UseHint = true;
    CloseHintsPanel();
    if (restartTheLevel)
        restartTheLevel();
}

void HintsPanel::GetFreeHint()
{
    if (IsFreeHintRunning())
        return;
    // The count stays within what the stored record may hold, so it always reads back.
    auto rewarded = [this] { Hints(std::min(hints + 1, PlayerData::MostHints)); };
    // IsFreeHintRunning checks the id kept here, which is how a second advert is refused while one
    // runs.
    m_freeHint = StartRoutine(WatchRewardedAd(rewarded, ShowMessage));
}

void HintsPanel::ShowMessage(EnglishText key)
{
    if (InformationPanel* information = InformationPanel::Instance())
        information->ShowKeyedMessage(key);
}

}
