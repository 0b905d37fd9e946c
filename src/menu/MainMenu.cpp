#include "menu/MainMenu.h"
#include "core/DebugLog.h"
#include "core/Instance.h"
#include "core/Routine.h"
#include "flow/GameManager.h"
#include "flow/LoadingPanel.h"
#include "i18n/LanguageManager.h"
#include "menu/LevelGridPages.h"
#include "menu/LevelSelectButton.h"
#include "panels/Background.h"
#include "panels/ConfirmationPanel.h"
#include "panels/HintsPanel.h"
#include "panels/InformationPanel.h"
#include "core/ContentDigest.h"
#include "core/platform/TextFile.h"
#include "level/LevelFile.h"
#include "progress/DataSaver.h"
#include "replay/WinningShots.h"
#include <algorithm>
#include <climits>
#include <cstdint>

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
    // Back at the menu, no replay of the tutorial goes on.
    if (game)
        game->tutorialReplay = false;
    if (game && game->IsTutorial()) {
        CloseLoadingPanel();
        if (hints && hints->HintsButton())
            hints->HintsButton()->Hide();
        if (Entity* panel = LanguagePanel.Get())
            panel->Show();
        return;
    }
    if (Entity* mark = speedRunNextMark.Get())
        mark->SetShown(game && game->SpeedRun);
    InitializeButtons();
    // A watched shot was picked in the grid: the player comes back to it, on that level's page.
    if (game && game->watching) {
        if (LevelGridPages* pages = levelPages.Get())
            pages->ShowPageOf(game->watching->level);
        game->watching.reset();
        if (Entity* grid = levelSelectPanel.Get())
            grid->Show();
        return;
    }
    if (Entity* panel = MainPanel.Get())
        panel->Show();
}

// Only a level won with the file it has now: a shot of an older version may not fly the same.
void MainMenu::OfferWinningShots()
{
    std::vector<std::filesystem::path> files = LevelFiles(World().Config().assetDir);
    Replay shots = WinningShots::Read();
    if (shots.attempts.empty())
        return;
    for (const Level& record : DataSaver::PlayerData().LevelsProperty) {
        if (!record.iC || record.LN < 1 || static_cast<std::size_t>(record.LN) > std::min(files.size(), levelSelectButtons.size()))
            continue;
        const std::filesystem::path& file = files[record.LN - 1];
        // A file that does not read says so when its level is played; it has no shot to offer.
        TextFileRead read = ReadTextFile(file);
        if (!read.text)
            continue;
        if (std::optional<ReplayAttempt> shot = WinningShots::Find(shots, file.filename().string(), ContentDigest(*read.text)))
            if (LevelSelectButton* button = levelSelectButtons[record.LN - 1].Get())
                button->OfferWinningShot(*shot);
    }
}

// This is where the game's star total is computed. A record of a level this build does not have is
// kept in the record (a later build may have the level) but unlocks no button.
void MainMenu::InitializeButtons()
{
    GameManager* game = GameManager::Instance();
    int levelsInBuild = game ? game->LevelCount() : 0;
    // Counted wide and capped: a record may list a level more than once.
    std::int64_t sum = 0;
    LevelSelectButton* newest = nullptr;
    for (const Level& record : DataSaver::PlayerData().LevelsProperty) {
        sum += record.TS;
        if (record.LN < 1 || record.LN > levelsInBuild) {
            World().Log().Write("Level record " + std::to_string(record.LN) + " is not a level of this build: no button unlocked");
            continue;
        }
        if (static_cast<std::size_t>(record.LN) > levelSelectButtons.size())
            continue;
        if (LevelSelectButton* button = levelSelectButtons[record.LN - 1].Get()) {
            button->Unlock(record.TS);
            newest = button;
        }
    }
    if (newest) {
        newest->ChangeColor();
        m_newestLevel = newest->LevelNumber;
    }
    OfferWinningShots();
    int total = static_cast<int>(std::min<std::int64_t>(sum, INT_MAX));
    for (const Handle<Label>& handle : TotalStarsText)
        if (Label* label = handle.Get())
            label->text = std::to_string(total);
    if (game)
        game->TotalStars = total;
}

void MainMenu::Play()
{
    if (m_newestLevel <= 1) {
        PlayGame();
        return;
    }
    ShowNewestLevelPage();
    SwitchTo(levelSelectPanel, MainPanel, 0);
}

// The grid opens where the player is: on the page of the newest open level.
void MainMenu::ShowNewestLevelPage()
{
    if (LevelGridPages* pages = levelPages.Get())
        pages->ShowPageOf(std::max(1, m_newestLevel));
}

void MainMenu::PlayGame()
{
    if (GameManager* game = GameManager::Instance())
        game->LoadScene(SceneOrder::FirstLevel, false);
}

void MainMenu::SpeedRun()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    game->SpeedRunTimer = 0;
    game->SpeedRun = true;
    game->LoadScene(SceneOrder::FirstLevel, false);
}

void MainMenu::PlayTutorial()
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return;
    game->tutorialReplay = true;
    game->LoadScene(SceneOrder::FirstLevel, false);
}

void MainMenu::AboutSpeedRun()
{
    if (InformationPanel* panel = InformationPanel::Instance())
        panel->ShowKeyedMessage(EnglishText::AboutSpeedRun);
}

void MainMenu::ComingSoon()
{
    if (InformationPanel* panel = InformationPanel::Instance()) {
        LanguageManager* language = LanguageManager::Instance();
        panel->InformationText(language ? language->GetText(EnglishText::ComingSoon) : "Coming Soon");
        // InformationText only prepares the message, so the panel has to be opened separately.
        panel->Open();
    }
}

void MainMenu::SignOutConfirmation()
{
    if (ConfirmationPanel* panel = ConfirmationPanel::Instance()) {
        panel->TaskNumber(1);
        panel->Open();
    }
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
    // Flags left over from the last switch would let the new routine go ahead at once with the old
    // panels.
    openAdded = false;
    closeAdded = false;
    m_switch = StartRoutine(WaitforOpenAndCloseRoutine());
}

void MainMenu::OpenPanel(Handle<Entity> panel)
{
    // Stored before the flag goes up, since the flag tells the routine that the handle is ready.
    openPanel = panel;
    openAdded = true;
}

void MainMenu::ClosePanel(Handle<Entity> panel)
{
    closePanel = panel;
    closeAdded = true;
}

// A second tap while the overlay is still moving would swap the panels twice.
void MainMenu::SwitchTo(Handle<Entity> panel, Handle<Entity> from, int background)
{
    if (IsRoutineRunning(m_switch))
        return;
    // Has to come first: it clears the flags that the next two calls set, and in the reverse order
    // the routine would go on waiting.
    OpenAndClosePanel();
    OpenPanel(panel);
    ClosePanel(from);
    ChangeBackground(background);
}

// The theme changes in the moment the old panel is hidden, behind the covering overlay.
Routine MainMenu::WaitforOpenAndCloseRoutine()
{
    co_await Until([this] { return openAdded && closeAdded; });
    if (LoadingPanel* overlay = LoadingPanel::Instance())
        overlay->OpenAndClose(openPanel, closePanel);
    co_await RealSeconds(LoadingPanel::CoverSeconds);
    // CurrentBackground is read only after the wait, so SwitchTo can set it after starting the
    // routine.
    if (Background* background = Background::Instance())
        background->SetBackground(CurrentBackground);
}

}
