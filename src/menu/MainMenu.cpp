#include "menu/MainMenu.h"
#include "core/Instance.h"
#include "flow/GameManager.h"
#include "flow/LoadingPanel.h"
#include "i18n/LanguageManager.h"
#include "menu/HintsPanel.h"
#include "progress/DataSaver.h"

namespace brimoza {

MainMenu* MainMenu::Instance() { return FindInstance<MainMenu>(); }

void MainMenu::StartMenu()
{
    HintsPanel* hints = HintsPanel::Instance();
    if (hints) {
        hints->Init();
        if (Entity* button = hints->HintsButton())
            button->Show();
    }
    LanguageManager* language = LanguageManager::Instance();
    if (Label* caption = LanguageButtonText.Get(); caption && language)
        caption->text = language->CurrentLanguageString();
    GameManager* game = GameManager::Instance();
    if (game && game->IsTutorial()) {
        CloseLoadingPanel();
        if (hints && hints->HintsButton())
            hints->HintsButton()->Hide();
        if (Entity* panel = LanguagePanel.Get())
            panel->Show();
        return;
    }
    if (Entity* panel = MainPanel.Get())
        panel->Show();
    InitializeButtons();
}

// This is where the game's star total is computed.
void MainMenu::InitializeButtons()
{
    int total = 0;
    for (const Level& record : DataSaver::PlayerData().LevelsProperty)
        total += record.TS;
    for (const Handle<Label>& handle : TotalStarsText)
        if (Label* label = handle.Get())
            label->text = std::to_string(total);
    if (GameManager* game = GameManager::Instance())
        game->TotalStars = total;
}

void MainMenu::PlayGame()
{
    if (GameManager* game = GameManager::Instance())
        game->LoadScene(GameManager::FirstLevelScene, false);
}

void MainMenu::SpeedRun()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    game->SpeedRunTimer = 0;
    game->SpeedRun = true;
    game->LoadScene(GameManager::FirstLevelScene, false);
}

void MainMenu::PlayTutorial()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    game->IsTutorial(true);
    game->LoadScene(GameManager::FirstLevelScene, false);
}

void MainMenu::OpenLoadingPanel()
{
    if (LoadingPanel* overlay = LoadingPanel::Instance())
        overlay->Open();
}

void MainMenu::CloseLoadingPanel()
{
    if (LoadingPanel* overlay = LoadingPanel::Instance())
        overlay->Close();
}

void MainMenu::OpenAndClosePanel()
{
    openAdded = false;
    closeAdded = false;
    StartRoutine(WaitforOpenAndCloseRoutine());
}

void MainMenu::OpenPanel(Handle<Entity> panel)
{
    openPanel = panel;
    openAdded = true;
}

void MainMenu::ClosePanel(Handle<Entity> panel)
{
    closePanel = panel;
    closeAdded = true;
}

Routine MainMenu::WaitforOpenAndCloseRoutine()
{
    co_await Until([this] { return openAdded && closeAdded; });
    if (LoadingPanel* overlay = LoadingPanel::Instance())
        overlay->OpenAndClose(openPanel, closePanel);
}

}
