/*
 * Keeps the hint count on its button in step with the player record, and places that button for
 * the current scene. Initialize reads the record, while setting a count writes it back.
 */
#include "menu/HintsPanel.h"
#include "core/Instance.h"
#include "flow/GameManager.h"
#include "progress/DataSaver.h"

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
    bool onMenu = World().ActiveScene() == GameManager::MainMenuScene;
    if (Entity* use = UseHintButton.Get())
        use->SetShown(!onMenu);
    // Without the button or the scene's anchor the button stays where it was; the use button has
    // been switched by then.
    Entity* button = hintsButton.Get();
    Entity* anchor = (onMenu ? HintsButtonMainMenuTransform : HintsButtonGameplayTransform).Get();
    if (!button || !anchor)
        return;
    button->SetParent(anchor);
    button->position = {};
}

}
