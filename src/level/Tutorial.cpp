#include "level/Tutorial.h"
#include "core/Instance.h"
#include "core/Routine.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"

namespace brimoza {

namespace {
// Over the win panel (`behindCover`) the message comes in behind the overlay, never across it, and it
// belongs to that screen.
void ExplainInPanel(EnglishText key, int phase, bool behindCover)
{
    InformationPanel* panel = InformationPanel::Instance();
    if (!panel)
        return;
    panel->SetMessageKey(key);
    panel->EnableOKButton(phase);
    if (behindCover)
        panel->OpenBehindCover(true);
    else
        panel->Open();
}
}

Tutorial* Tutorial::Instance() { return FindInstance<Tutorial>(); }

void Tutorial::ShowHand(bool shown)
{
    for (const Handle<Entity>* part : { &Hand, &aimText })
        if (Entity* live = part->Get())
            live->SetShown(shown);
}

void Tutorial::OnCreated()
{
    GameManager* game = GameManager::Instance();
    bool tutorialPending = game && game->InTutorial();
    m_tutorialRun = tutorialPending;
    Enabled = tutorialPending || World().ActiveScene() <= SceneOrder::OfLevel(3);
    if (Enabled && DataSaver::PlayerData().LevelsProperty.size() == 1)
        if (LevelController* level = LevelController::Instance())
            level->DisablePause();
    ShowHand(Enabled && !(game && game->SpeedRun));
}

void Tutorial::IsEnabled(bool value)
{
    if (value)
        return;
    ShowHand(false);
    if (GameManager* game = GameManager::Instance())
        game->IsTutorial(false);
}

void Tutorial::SetPhase(int Phase)
{
    if (Phase == 1)
        ShowHand(false);
    else if (Phase == 2)
        ExplainInPanel(EnglishText::LevelFailedTutorial, 2, false);
    else if (Phase == 3 && m_tutorialRun)
        StartRoutine(WaitAndShowPhase3());
}

// Only the run that passes the tutorial closes it with its message: a player replaying level 1 goes
// straight on with Next. The tutorial counts as passed the moment the level is: a player who moves
// on before the message shows must not be sent through the tutorial again. The wait is in real
// time, so it runs on while the completion panel has stopped the game; the message waits on for the
// win panel to be in, so that it comes alone.
Routine Tutorial::WaitAndShowPhase3()
{
    if (GameManager* game = GameManager::Instance())
        game->IsTutorial(false);
    co_await RealSeconds(4.5);
    co_await Until([] {
        LevelController* level = LevelController::Instance();
        return !level || level->CompletePanelIsIn();
    });
    ExplainInPanel(EnglishText::LevelPassedTutorial, 3, true);
    m_closingMessageShown = true;
}

// The well done is level 1's: a player who taps Next while it comes or shows must not find it over
// level 2.
void Tutorial::OnDestroyed()
{
    if (!m_closingMessageShown)
        return;
    if (InformationPanel* panel = InformationPanel::Instance())
        panel->CloseWithTheScreen();
}

}
