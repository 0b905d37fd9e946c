/*
 * Shows the current language on the toggles and applies the picked one by loading a scene again.
 */
#include "menu/LanguagePanel.h"
#include "core/Instance.h"
#include "flow/GameManager.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageText.h"

namespace brimoza {

LanguagePanel* LanguagePanel::Instance() { return FindInstance<LanguagePanel>(); }

void LanguagePanel::OnShown()
{
    LanguageManager* manager = LanguageManager::Instance();
    if (!manager)
        return;
    auto current = static_cast<std::size_t>(manager->CurrentLanuage());
    // A language without a toggle leaves the toggles as they are.
    if (current < Toggles.size())
        if (Toggle* toggle = Toggles[current].Get())
            toggle->SetOn(true);
}

void LanguagePanel::Submit()
{
    if (LanguageManager* manager = LanguageManager::Instance())
        manager->CurrentLanuage(static_cast<Language>(languageId));
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    // The manager already has the new language here, so the static canvas gets its texts in it
    // before the scene loads.
    if (Entity* canvas = game->StaticCanvas.Get())
        SetTexts(*canvas);
    bool tutorial = game->IsTutorial();
    game->ShowInterstitial = false;
    game->LoadScene(tutorial ? SceneOrder::FirstLevel : SceneOrder::MainMenu, false);
}

}
