// How a level ends: through the open gate (ShowLevelCompletePanel) or with the ball lost
// (LevelFailed), and the panel routines that clear the level away behind the overlay.
#include "core/Analytics.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Routine.h"
#include "core/Runtime.h"
#include "core/platform/Persistence.h"
#include "core/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "flow/LoadingPanel.h"
#include "level/AnimatedEmoji.h"
#include "level/GateController.h"
#include "level/LevelController.h"
#include "level/ShotGhost.h"
#include "level/Tutorial.h"
#include "level/Wall.h"
#include "panels/HintsPanel.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include <algorithm>
#include <climits>

namespace brimoza {

namespace {
// A handle that yields no entity is skipped, so callers need no check of their own.
void Show(const Handle<Entity>& entity, bool shown)
{
    if (Entity* live = entity.Get())
        live->SetShown(shown);
}

// Hides or shows the entity that carries the label, not just the text.
void ShowLabel(const Handle<Label>& label, bool shown)
{
    if (Label* live = label.Get())
        live->Owner().SetShown(shown);
}

std::string LabelText(const Handle<Label>& label) { return label ? label->text : std::string(); }

void AppendToLabel(const Handle<Label>& label, const std::string& suffix)
{
    if (Label* live = label.Get())
        live->text += suffix;
}

// A record for a level means it is open to the player: winning level N adds the one for N + 1, and
// a failure looks for it to decide whether skipping is still worth offering.
bool HasLevelRecord(int levelNumber)
{
    for (const Level& record : DataSaver::PlayerData().LevelsProperty)
        if (record.LN == levelNumber)
            return true;
    return false;
}
}

void LevelController::ShowEmoji(bool happy)
{
    Show(animatedEmojiObject, true);
    if (AnimatedEmoji* emoji = animatedEmoji.Get())
        emoji->PlayHappyAnimation(happy);
}

// A watched shot ends with the player's own emoji and leads back to the grid it was picked in,
// through the menu (which opens there while a shot is being watched): no record, panel or star.
void LevelController::EndWatch(bool won)
{
    LevelEnded = true;
    Show(RestartButton, false);
    ShowEmoji(won);
    StartRoutine(BackToTheGrid());
}

Routine LevelController::BackToTheGrid()
{
    co_await RealSeconds(2.5);
    if (GameManager* game = GameManager::Instance())
        game->LoadScene(SceneOrder::MainMenu, false);
}

// The first outcome holds: a ball that touches a killer wall on its way into the gate, or drops off
// the screen after a failure, must not put a second panel over the first one.
bool LevelController::TakeOutcome()
{
    if (m_hasOutcome)
        return false;
    m_hasOutcome = true;
    // Nothing is left to pause: a pause now would only swap the outcome's panel for its own.
    Show(PauseButton, false);
    return true;
}

void LevelController::ShowLevelCompletePanel()
{
    if (!TakeOutcome())
        return;
    Tell(LevelMoment::Kind::Won);
    if (m_watching) {
        EndWatch(true);
        return;
    }
    int N = LevelNumber;
    World().AnalyticsService().Send("Level_Win", { { "Level", N } });
    // From the first win on the player has progress to lose if the browser clears the site.
    AskToKeepDataFolder();
    if (HintsPanel* hints = HintsPanel::Instance(); hints && hints->HintsButton())
        hints->HintsButton()->Hide();
    GameManager* game = GameManager::Instance();
    if (game)
        game->hintLevel = 0;
    if (game && game->SpeedRun) {
        if (!IsLastLevel()) {
            game->LoadScene(SceneOrder::OfLevel(N + 1), true);
            return;
        }
        SetKeyedText(speedRunLevelCompletedTextLanguageText, EnglishText::SpeedRunCompleted);
        AppendToLabel(SpeedRunTimeText, " : " + LabelText(TimeText));
        AppendToLabel(SpeedRunLevelCompletedText, " : " + std::to_string(N));
        ShowLabel(TimeText, false);
        Show(PauseButton, false);
        SaveSpeedRun(N);
        EndSpeedRun();
        ShowEmoji(true);
        StartRoutine(WaitAndShowPanel(SpeedRunCompletePanel, 2.5f, 0, false));
        return;
    }

    Show(RestartButton, false);
    DataSaver::Batch oneWrite;
    PlayerData& record = DataSaver::PlayerData();
    for (Level& level : record.LevelsProperty) {
        if (level.LN != N)
            continue;
        World().Log().Write("update level data");
        if (!level.iC)
            level.IsCompleted(true);
        if (level.TS <= 2) {
            level.TotalStars(3);
            if (game)
                game->TotalStars = std::min(game->TotalStars, INT_MAX - 3) + 3;
        }
        break;
    }
    if (!HasLevelRecord(N + 1) && !IsLastLevel() && N < LastLevelNumber)
        record.AddLevel(Level(N + 1));
    bool ballUnlocked = UnlockItem();

    Handle<LanguageText> secondBinder = levelNumberLanguageTexts.size() > 1 ? levelNumberLanguageTexts[1] : Handle<LanguageText> {};
    if (!IsLastLevel()) {
        SetKeyedText(secondBinder, EnglishText::LevelsCompleted, " " + std::to_string(N));
        ShowEmoji(true);
        StartRoutine(WaitAndShowPanel(LevelCompletePanel, 2, 0, false));
        Show(PauseButton, false);
        Tutorial* tutorial = N == 1 ? Tutorial::Instance() : nullptr;
        if (tutorial && tutorial->IsEnabled())
            tutorial->SetPhase(3);
        StartRoutine(StarAnimationRoutine("2"));
    } else {
        SetKeyedText(secondBinder, EnglishText::CongratsYouCompletedAllLevels);
        Show(NextLevelButton, false);
        ShowEmoji(true);
        StartRoutine(WaitAndShowPanel(LevelCompletePanel, 2.5f, 0, false));
    }
    if (ballUnlocked) {
        m_ballToAnnounce = true;
        StartRoutine(AnnounceUnlockedBall());
    }
}

void LevelController::LevelFailed()
{
    if (!TakeOutcome())
        return;
    Tell(LevelMoment::Kind::Failed);
    if (ShotGhost* ghost = shotGhost.Get())
        ghost->Missed();
    if (m_watching) {
        EndWatch(false);
        return;
    }
    int N = LevelNumber;
    LevelEnded = true;
    World().AnalyticsService().Send("Level_Fail", { { "Level", N } });
    GameManager* game = GameManager::Instance();
    Handle<Entity> panel;
    if (game && game->SpeedRun) {
        PauseTimer = true;
        if (N >= 2) {
            SetKeyedText(speedRunPanelTitleLanguageText, EnglishText::SpeedRun);
            SetKeyedText(speedRunPanelTimeLanguageText, EnglishText::TimeTaken);
            AppendToLabel(SpeedRunTimeText, " : " + LabelText(TimeText));
        } else {
            SetKeyedText(speedRunPanelTitleLanguageText, EnglishText::SpeedRunFailed);
            SetKeyedText(speedRunPanelTimeLanguageText, EnglishText::TimeTaken);
            AppendToLabel(SpeedRunTimeText, " : 0");
        }
        Show(PauseButton, false);
        ShowLabel(TimeText, false);
        SetKeyedText(speedRunLevelCompletedTextLanguageText, EnglishText::LevelsCompleted);
        AppendToLabel(SpeedRunLevelCompletedText, " : " + std::to_string(N - 1));
        SaveSpeedRun(N - 1);
        EndSpeedRun();
        ShowEmoji(false);
        panel = SpeedRunCompletePanel;
    } else {
        Tutorial* tutorial = N == 1 ? Tutorial::Instance() : nullptr;
        if (tutorial && tutorial->IsEnabled()) {
            tutorial->SetPhase(2);
            return;
        }
        if (IsLastLevel() || HasLevelRecord(N + 1))
            Show(SkipLevelButton, false);
        ShowEmoji(false);
        panel = LevelFailedPanel;
    }
    StartRoutine(WaitAndShowPanel(panel, 2.5f, 0, true));
}

// Hides (true) or shows again (false) everything the level's objects show, in a speed run.
namespace {
void SetLevelInvisible(Runtime& world, bool invisible)
{
    for (Entity* ball : world.FindAllTagged("Player"))
        if (auto* sprite = ball->Get<SpriteRenderer>())
            sprite->colour = invisible ? colours::White.WithAlpha(0) : colours::White;
    for (Entity* wall : world.FindAllTagged("Wall"))
        if (Wall* live = wall->Get<Wall>())
            live->Invisible(invisible);
    for (Entity* gate : world.FindAllTagged("Gate"))
        if (GateController* live = gate->Get<GateController>())
            live->Invisible(invisible);
    for (Entity* text : world.FindAllTagged("GameObjectText"))
        text->SetShown(!invisible);
}

// Covers the same four tags as SetLevelInvisible, but for good: nothing removed here can be shown
// again.
void DestroyLevelObjects(Runtime& world)
{
    for (const char* tag : { "Player", "Wall", "Gate", "GameObjectText" })
        for (Entity* entity : world.FindAllTagged(tag))
            world.Destroy(*entity);
}
}

// Clears the level at once and stops the game clock, without the wait or the overlay of
// WaitAndShowPanel.
void LevelController::DisableLevel()
{
    DestroyLevelObjects(World());
    World().clock.timeScale = 0;
}

// Waits, lets the overlay bring in the panel, and clears the level half a second later. TimeScale
// takes effect only at the end, so the game runs on during the wait; real time is used so that the
// routine finishes whatever the game clock does.
Routine LevelController::WaitAndShowPanel(Handle<Entity> Panel, float seconds, float TimeScale, bool LevelFailed)
{
    co_await RealSeconds(seconds);
    if (LoadingPanel* overlay = LoadingPanel::Instance())
        overlay->OpenAndClose(Panel, {});
    co_await RealSeconds(0.5);
    // Behind the cover the level's moment is over: the panel comes in alone, without the emoji.
    Show(animatedEmojiObject, false);
    GameManager* game = GameManager::Instance();
    // Objects are merely hidden in a speed run that has not failed, because WaitAndHidePanel must
    // be able to bring them back. In every other case they are destroyed.
    if (!(game && game->SpeedRun) || LevelFailed)
        DestroyLevelObjects(World());
    else
        SetLevelInvisible(World(), true);
    World().clock.timeScale = TimeScale;
}

// The way back from a panel: the level reappears and the clock restarts only after the wait, and
// IsPaused is cleared last, once play has resumed.
Routine LevelController::WaitAndHidePanel(Handle<Entity> Panel, float seconds)
{
    if (LoadingPanel* overlay = LoadingPanel::Instance())
        overlay->OpenAndClose({}, Panel);
    co_await RealSeconds(seconds);
    SetLevelInvisible(World(), false);
    World().clock.timeScale = 1;
    IsPaused = false;
}

Routine LevelController::StarAnimationRoutine(std::string id)
{
    co_await RealSeconds(3);
    if (Animator* stars = StarAnimator.Get())
        stars->Fire(id);
}

bool LevelController::CompletePanelIsIn() const
{
    Entity* panel = LevelCompletePanel.Get();
    if (!panel || !panel->IsShown())
        return false;
    // While the player leaves the level the cover rests over the screen: no moment for a message.
    if (GameManager* game = GameManager::Instance(); game && game->IsChangingScene())
        return false;
    auto moving = [](const Animator* animator) { return animator && animator->IsPlaying(); };
    LoadingPanel* overlay = LoadingPanel::Instance();
    const Animator* cover = overlay ? overlay->animator.Get() : nullptr;
    if (moving(panel->Get<Animator>()) || (cover && (cover->IsPlaying() || cover->Alpha() > 0)))
        return false;
    // The last level's stars fade in by themselves; any other level's wait for their trigger.
    const Animator* stars = StarAnimator.Get();
    if (!stars)
        return true;
    if (!IsLastLevel() && stars->FiredTriggers().empty())
        return false;
    return std::none_of(stars->relays.begin(), stars->relays.end(), [&](const Handle<Animator>& star) { return moving(star.Get()); });
}

// The emoji and the opening gate have the screen to themselves, and then the win panel comes in:
// the new ball is announced only after that, alone.
Routine LevelController::AnnounceUnlockedBall()
{
    co_await Until([this] { return CompletePanelIsIn(); });
    m_ballToAnnounce = false;
    if (InformationPanel* panel = InformationPanel::Instance())
        panel->OpenBehindCover();
}

// A player who moves on before the win panel is in still hears of the new ball, on the next screen.
void LevelController::OnDestroyed()
{
    if (!m_ballToAnnounce)
        return;
    if (InformationPanel* panel = InformationPanel::Instance())
        panel->OpenAfterSceneChange();
}

}
