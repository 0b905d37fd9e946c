#pragma once
// The one controller that lives for the whole run. It boots the game, owns the scene order and runs
// every scene change behind the loading overlay, crossing the pass-through scene where an
// interstitial may show, and carries the flags that take the chosen mode from the menu into a level
// and from one level to the next.
#include "core/Component.h"
#include "core/Vector.h"
#include "flow/SceneOrder.h"
#include <functional>
#include <optional>
#include <vector>

namespace brimoza {

class GameManager final : public Component {
public:
    Handle<Entity> StaticCanvas;
    bool UseHint { false };
    // The level a spent hint belongs to (0 for none): every restart of it shows the hint again, and
    // nothing more is spent, until it is won or left for the menu or another level.
    int hintLevel { 0 };
    bool SpeedRun { false };
    float SpeedRunTimer { 0 };
    bool UseInvisibleTrigger { true };
    bool ShowInterstitial { false };
    int TotalStars { 0 };
    // Level 1 is being replayed as the tutorial from the menu. Kept for this run only: the stored
    // first-run state is the player's, and a game closed during the replay must start again as the
    // returning player it was.
    bool tutorialReplay { false };
    // A winning shot being watched: its level flies the recorded launch and keeps nothing, and the
    // menu it leads back to opens on the level grid.
    struct ShotToWatch {
        int level { 0 };
        int ball { 0 };
        int launchStep { 0 };   // the level's fixed step the ball takes the launch on
        Vec2 direction;
    };
    std::optional<ShotToWatch> watching;
    // The ball's path in the last failed flight outside a speed run: the next try of that level
    // shows it faintly, until the player launches or leaves the level.
    struct MissedShot {
        int level { 0 };
        std::vector<Vec2> path;
    };
    std::optional<MissedShot> lastMiss;
    // The screens above the game flow, as the boot scene wires them: the hint count shown once the
    // game has booted, and the menu or the level started once a scene change has brought it in.
    std::function<void()> loadHintCount;
    std::function<void()> startMenuScreen;
    std::function<void()> startLevelScreen;

    static constexpr const char* ISTUTORIAL = "isTutorial";

    static GameManager* Instance();

    // True until the player has passed the tutorial; a missing key reads as true. Writing false
    // (the tutorial passed or left) also ends a replay.
    bool IsTutorial() const;
    void IsTutorial(bool value);
    // The tutorial applies to the level: a first run, or a replay.
    bool InTutorial() const { return tutorialReplay || IsTutorial(); }
    int CurrentSceneIndex() const;

    void LoadScene(int buildIndex, bool showInterstitial);
    void LoadSceneWithoutLoading(int index);
    int MaxSceneIndex() const;
    // The levels of this build: every scene but the boot scene, the menu and the pass-through scene.
    int LevelCount() const { return SceneOrder::LevelCount(MaxSceneIndex()); }
    bool IsInternetConnected() const;
    bool IsChangingScene() const { return m_changingScene; }

    void OnFirstFrame() override;

private:
    void OnAdsInitialized();
    Routine LoadSceneWithDelay(int buildIndex);

    int CurrentScene { 0 };
    bool m_changingScene { false };
};

}
