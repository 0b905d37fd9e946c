/*
 * Carries one level from scene creation through its start and counts its fixed steps. Creation
 * looks up the components behind the handles; the first frame takes the level number from the
 * scene, settles whether the level is watched, taught, hinted or plainly played, and fills the
 * texts. StartLevel comes after that, because the ball it spawns depends on the watching choice.
 * The step count stamps each moment told to the replay and also decides when a watched shot is let
 * go.
 */
#include "level/LevelController.h"
#include "core/Analytics.h"
#include "core/Instance.h"
#include "core/render/Camera.h"
#include "flow/GameManager.h"
#include "level/AnimatedEmoji.h"
#include "level/BallSpawner.h"
#include "level/CircleSpawner.h"
#include "level/HintCue.h"
#include "level/ShotGhost.h"
#include "panels/Background.h"
#include "panels/HintsPanel.h"
#include <cmath>

namespace brimoza {

LevelController* LevelController::Instance() { return FindInstance<LevelController>(); }

// SetText runs before the suffix is added, so the suffix lands behind the key's text. A dead
// binder changes nothing; a binder without a live label still takes the new key.
void SetKeyedText(const Handle<LanguageText>& binder, EnglishText key, const std::string& suffix)
{
    LanguageText* text = binder.Get();
    if (!text)
        return;
    text->englishText = key;
    text->SetText();
    if (Label* label = text->Text.Get())
        label->text += suffix;
}

void LevelController::OnCreated()
{
    if (Entity* emoji = animatedEmojiObject.Get())
        animatedEmoji = HandleTo(emoji->Get<AnimatedEmoji>());
    // The emoji follows the camera at a fixed depth.
    if (Entity* holder = animatedEmojiObjectParent.Get()) {
        if (Camera* camera = MainCamera()) {
            Vec3 world = holder->WorldPosition();
            holder->SetParent(&camera->Owner());
            holder->SetWorldPosition(world);
        }
        // Set in world space and after the reparenting, so the holder ends at the same place
        // whether or not a camera was found.
        holder->SetWorldPosition({ 0, 0, 10 });
        holder->SetScale({ 25, 25, 25 });
    }
    // A dead entity is left out of both lists, so their indexes need not match those of
    // LevelNumberText.
    for (const Handle<Entity>& handle : LevelNumberText)
        if (Entity* label = handle.Get()) {
            levelNumberLanguageTexts.push_back(HandleTo(label->Get<LanguageText>()));
            levelNumberTextMeshs.push_back(HandleTo(label->Get<Label>()));
        }
    // An empty label handle gives an empty binder, which the later users test for and pass over.
    auto binderOf = [](const Handle<Label>& label) {
        return label ? HandleTo(label->Owner().Get<LanguageText>()) : Handle<LanguageText> {};
    };
    speedRunLevelCompletedTextLanguageText = binderOf(SpeedRunLevelCompletedText);
    speedRunPanelTitleLanguageText = binderOf(SpeedRunPanelTitle);
    speedRunPanelTimeLanguageText = binderOf(SpeedRunTimeText);
}

void LevelController::OnFirstFrame()
{
    GameManager* game = GameManager::Instance();
    int sceneIndex = game ? game->CurrentSceneIndex() : World().ActiveScene();
    LevelNumber = SceneOrder::LevelOf(sceneIndex);
    World().AnalyticsService().Send("Level_Start", { { "Level", LevelNumber } });
    if (game)
        game->UseInvisibleTrigger = true;

    HintsPanel* hints = HintsPanel::Instance();
    Entity* hintsButton = hints ? hints->HintsButton() : nullptr;
    // A hint that belongs to another level is dropped here, while one for this level survives a
    // restart and is shown again below.
    if (game && game->hintLevel != LevelNumber)
        game->hintLevel = 0;
    m_watching = game && game->watching && game->watching->level == LevelNumber;
    // The order of the branches matters: watching comes before the tutorial, and both come before
    // a hint, so neither of them shows the hint animation even when UseHint is set.
    if (m_watching) {
        m_watchedBall = game->watching->ball;
        m_watchedLaunchStep = game->watching->launchStep;
        m_watchedDirection = game->watching->direction;
        if (hintsButton)
            hintsButton->Hide();
        if (Entity* words = watchingText.Get())
            words->Show();
        // Its restart is the pause panel's: the bar's own would only stand over the words.
        if (Entity* restart = RestartButton.Get())
            restart->Hide();
    } else if (game && game->InTutorial()) {
        if (hintsButton)
            hintsButton->Hide();
    } else if (game && (game->UseHint || game->hintLevel == LevelNumber)) {
        if (hintsButton)
            hintsButton->Hide();
        // HintAnimation(false) clears UseHint but leaves this number, so the hint comes back when
        // the level is restarted.
        game->hintLevel = LevelNumber;
        HintAnimation(true);
    } else if (hints) {
        hints->Init();
        if (hintsButton)
            hintsButton->Show();
    }

    // Filled before the loop below adds the level number, so that the number follows the words.
    for (const Handle<LanguageText>& binder : levelNumberLanguageTexts)
        if (LanguageText* text = binder.Get())
            text->SetText();
    // The speed-run panel's lines are filled now, while the panel is hidden, so that what the outcome
    // appends to them follows their text in the player's language.
    for (const Handle<LanguageText>* binder : { &speedRunPanelTitleLanguageText, &speedRunPanelTimeLanguageText, &speedRunLevelCompletedTextLanguageText })
        if (LanguageText* text = binder->Get())
            text->SetText();
    // This appends, so it must run once per label: a second pass on level 12 would leave " 12 12"
    // behind the words.
    for (const Handle<Label>& handle : levelNumberTextMeshs)
        if (Label* label = handle.Get())
            label->text += " " + std::to_string(LevelNumber);
    if (std::optional<int> theme = Background::ThemeOfLevel(LevelNumber))
        if (Background* background = Background::Instance())
            background->SetBackground(*theme);
}

void LevelController::StartLevel()
{
    // The ball stays 0 when there is no spawner or it reports no ball; the Started moment below
    // carries this number.
    int ball = 0;
    if (BallSpawner* spawner = BallSpawner::Instance())
        ball = spawner->SpawnBall(m_watching ? std::optional<int>(m_watchedBall) : std::nullopt).value_or(0);
    GameManager* game = GameManager::Instance();
    if (game && game->SpeedRun) {
        if (Entity* restart = RestartButton.Get())
            restart->Hide();
        if (Label* clock = TimeText.Get())
            clock->Owner().Show();
        // PauseTimer begins as true, which holds the run's clock still while the scene is being
        // set up.
        PauseTimer = false;
    }
    World().clock.timeScale = 1;
    if (HintCue* cue = hintCue.Get())
        cue->Start();
    Tell(LevelMoment::Kind::Started, {}, ball);
}

void LevelController::BallLaunched(Vec2 direction)
{
    if (ShotGhost* ghost = shotGhost.Get())
        ghost->Launched();
    Tell(LevelMoment::Kind::Launched, direction);
}

void LevelController::Tell(LevelMoment::Kind kind, Vec2 direction, int ball) const
{
    // Calling an empty std::function throws, so a level with no recorder wired tells nothing.
    if (tellMoment)
        tellMoment({ .kind = kind, .step = m_fixedSteps, .direction = direction, .ball = ball });
}

void LevelController::HintAnimation(bool shown)
{
    if (Entity* hint = hintAnimation.Get())
        hint->SetShown(shown);
    if (!shown)
        if (GameManager* game = GameManager::Instance())
            game->UseHint = false;
}

// Splits the total from the largest unit down. For 75.5 seconds, hours are 0 and minutes 1, which
// leaves 15.5; the milliseconds are 75500 % 1000 = 500, and the text is "1 : 15 : 500".
std::string LevelController::ClockText(float seconds)
{
    int hours = static_cast<int>(seconds / 3600);
    float rest = seconds - hours * 3600.0f;
    int minutes = static_cast<int>(rest / 60);
    float secondsLeft = rest - minutes * 60.0f;
    int wholeSeconds = static_cast<int>(secondsLeft);
    int milliseconds = static_cast<int>(seconds * 1000) % 1000;
    std::string tail = std::to_string(wholeSeconds) + " : " + std::to_string(milliseconds);
    if (minutes == 0)
        return tail;
    if (hours == 0)
        return std::to_string(minutes) + " : " + tail;
    return std::to_string(hours) + " : " + std::to_string(minutes) + " : " + tail;
}

void LevelController::OnFixedStep()
{
    // Counted first and even while the timer is paused, so the first step is number 1 and the
    // numbers stay in line with the recorded launch step.
    ++m_fixedSteps;
    // The ball comes after the level in every fixed step (it is spawned once the level has started),
    // so handed over now it takes the launch in this very step, the one the shot was recorded on.
    if (m_watching && m_fixedSteps == m_watchedLaunchStep)
        if (CircleSpawner* launcher = CircleSpawner::Instance())
            launcher->Launch(m_watchedDirection);
    GameManager* game = GameManager::Instance();
    if (PauseTimer || !game)
        return;
    // The total lives in the GameManager because this controller is new with each level; that is
    // how a run's time carries on from one level to the next.
    game->SpeedRunTimer += static_cast<float>(Clock::FixedStep);
    float total = game->SpeedRunTimer;
    // The three fields split the same total: 3725.5 seconds gives 1 hour, 2 minutes and 5.5
    // seconds.
    hourCount = static_cast<int>(total / 3600);
    minuteCount = static_cast<int>((total - hourCount * 3600.0f) / 60);
    secondsCount = total - hourCount * 3600.0f - minuteCount * 60.0f;
    if (Label* clock = TimeText.Get())
        clock->text = ClockText(total);
}

// A value outside 0.5 to 1 is pulled to the nearer end, so 1.3 is kept as 1.
void LevelController::SoundPitch(float value) { soundPitch = std::clamp(value, 0.5f, 1.0f); }

bool LevelController::IsLastLevel() const
{
    // Without a GameManager there is no highest scene to compare with, and the answer is false.
    GameManager* game = GameManager::Instance();
    return game && SceneOrder::IsLastLevel(LevelNumber, game->MaxSceneIndex());
}

}
