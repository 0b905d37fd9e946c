#pragma once
// The controller of one level from its start to its end: set-up on creation and first frame, the
// start signal once the scene change is done, the speed-run clock in the fixed step, the outcome
// (LevelOutcome.cpp) and the level's buttons and records (LevelControls.cpp). Each level scene brings
// its own, so every field starts afresh with each level and each restart.
#include "core/Animator.h"
#include "core/Component.h"
#include "core/ui/Label.h"
#include "i18n/LanguageText.h"
#include "level/LevelMoment.h"
#include <functional>
#include <string>
#include <vector>

namespace brimoza {

class AnimatedEmoji;
class HintCue;
class ShotGhost;

class LevelController final : public Component {
public:
    Handle<Entity> LevelCompletePanel;
    Handle<Entity> LevelFailedPanel;
    Handle<Entity> LevelPausedPanel;
    Handle<Entity> GuideButton;
    Handle<Entity> ResumeButton;
    Handle<Entity> SpeedRunCompletePanel;
    Handle<Label> SpeedRunPanelTitle;
    Handle<Label> SpeedRunTimeText;
    Handle<Label> SpeedRunLevelCompletedText;
    int LevelNumber { 0 };
    std::vector<Handle<Entity>> LevelNumberText;
    Handle<Entity> NextLevelButton;
    Handle<Entity> SkipLevelButton;
    Handle<Label> TimeText;
    Handle<Entity> PauseButton;
    Handle<Entity> RestartButton;
    Handle<Animator> StarAnimator;
    Handle<Entity> hintAnimation;
    // Only a level whose hint is timed has one: set by its builder, so no launch looks for it.
    Handle<HintCue> hintCue;
    // Only a level built for a player has one (the level tools fly without): the last miss's path.
    Handle<ShotGhost> shotGhost;
    // The words over a winning shot being watched.
    Handle<Entity> watchingText;
    Handle<Entity> animatedEmojiObjectParent;
    Handle<Entity> animatedEmojiObject;
    Handle<AnimatedEmoji> animatedEmoji;
    std::vector<Handle<LanguageText>> levelNumberLanguageTexts;
    std::vector<Handle<Label>> levelNumberTextMeshs;
    Handle<LanguageText> speedRunLevelCompletedTextLanguageText;
    Handle<LanguageText> speedRunPanelTitleLanguageText;
    Handle<LanguageText> speedRunPanelTimeLanguageText;
    float secondsCount { 0 };
    int minuteCount { 0 };
    int hourCount { 0 };
    bool PauseTimer { true };
    bool LevelEnded { false };
    bool IsPaused { false };
    // Told every moment a replay keeps; wired by the level's builder to the replay recorder.
    std::function<void(const LevelMoment&)> tellMoment;

    static constexpr int LastLevelNumber = 64;

    static LevelController* Instance();

    void StartLevel();
    void HintAnimation(bool shown);
    int CurrentLevel() const { return LevelNumber; }
    // The level's fixed steps so far, as LevelMoment counts them.
    int FixedSteps() const { return m_fixedSteps; }
    // The ball took its launch along `direction` on this fixed step.
    void BallLaunched(Vec2 direction);
    // The level was won, lost or left; from then on nothing gives it another outcome.
    bool HasOutcome() const { return m_hasOutcome; }
    // The level flies a winning shot for the player to watch: no aim is taken, nothing is kept.
    bool IsWatching() const { return m_watching; }
    // The win panel shows, uncovered, with its stars landed: a message may come in over it now.
    bool CompletePanelIsIn() const;

    // The clock text for a run total of `seconds`.
    static std::string ClockText(float seconds);

    // Outcome.
    void ShowLevelCompletePanel();
    void LevelFailed();

    // Controls.
    void PauseLevel();
    void ResumeLevel();
    void DisablePause();
    void RestartLevel();
    // The speed-run panel's restart: a new run from level 1 on a clock at 0.
    void PlaySpeedRunAgain();
    void PlayNextLevel();
    void SkipLevel();
    void Menu();
    void DisableLevel();
    float SoundPitch() const { return soundPitch; }
    void SoundPitch(float value);
    // Records the next ball when the stars reach it and readies its message; true when one unlocked.
    bool UnlockItem();
    void SaveSpeedRun(int levelNumber);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFixedStep() override;
    void OnDestroyed() override;

private:
    bool IsLastLevel() const;
    bool TakeOutcome();
    void EndSpeedRun();
    void ShowEmoji(bool happy);
    static void ShowMessage(EnglishText key);
    void ForEachLevelObject(void (*act)(Entity&));
    Routine WaitAndShowPanel(Handle<Entity> Panel, float seconds, float TimeScale, bool LevelFailed);
    Routine WaitAndHidePanel(Handle<Entity> Panel, float seconds);
    Routine StarAnimationRoutine(std::string id);
    Routine AnnounceUnlockedBall();
    void Tell(LevelMoment::Kind kind, Vec2 direction = {}, int ball = 0) const;
    void EndWatch(bool won);
    Routine BackToTheGrid();

    float soundPitch { 0.5f };
    bool m_hasOutcome { false };
    bool m_ballToAnnounce { false };   // a ball unlocked by this win and not yet announced
    int m_fixedSteps { 0 };
    bool m_watching { false };
    int m_watchedBall { 0 };
    int m_watchedLaunchStep { 0 };
    Vec2 m_watchedDirection;
};

// Shows `key`'s text on a label and then `suffix` after it.
void SetKeyedText(const Handle<LanguageText>& binder, EnglishText key, const std::string& suffix = "");

}
