/*
 * Boots the game once the ads have reported back, then moves between scenes one change at a time.
 * LoadScene turns away unfit requests and a routine does the rest: cover the screen, cross the
 * pass-through scene, wait for a due interstitial, load the target, uncover, and call the menu or
 * level hook. The routine and the pass-through scene talk through ShowInterstitial here and
 * isInterstitialClosed on the ads manager, so the order in which these are set matters.
 */
#include "flow/GameManager.h"
#include "ads/AdsManager.h"
#include "core/DebugLog.h"
#include "core/Instance.h"
#include "core/Routine.h"
#include "core/platform/Network.h"
#include "core/render/Display.h"
#include "core/store/KeyValueStore.h"
#include "flow/LoadingPanel.h"
#include "i18n/LanguageManager.h"
#include "i18n/LanguageText.h"

namespace brimoza {

GameManager* GameManager::Instance() { return FindInstance<GameManager>(); }

bool GameManager::IsTutorial() const { return World().Store().GetInt(ISTUTORIAL, 1) == 1; }

void GameManager::IsTutorial(bool value)
{
    if (!value)
        tutorialReplay = false;
    // Stored as 1 or 2; a read takes any value but 1 as false.
    World().Store().SetInt(ISTUTORIAL, value ? 1 : 2);
}

int GameManager::CurrentSceneIndex() const { return World().ActiveScene(); }

int GameManager::MaxSceneIndex() const { return World().SceneCount(); }

bool GameManager::IsInternetConnected() const { return IsNetworkReachable(); }

void GameManager::OnFirstFrame()
{
    World().KeepAlive(Owner());
    if (Entity* canvas = StaticCanvas.Get())
        World().KeepAlive(*canvas);
    // The callback holds a handle instead of `this`, so a call that comes after the manager is
    // gone does nothing.
    Handle<GameManager> self = HandleTo(*this);
    auto callback = [self] {
        if (GameManager* manager = self.Get())
            manager->OnAdsInitialized();
    };
    if (AdsManager* ads = AdsManager::Instance())
        ads->Initialize(callback);
    else
        callback();
}

void GameManager::OnAdsInitialized()
{
    if (LanguageManager* language = LanguageManager::Instance())
        language->Init();
    if (Entity* canvas = StaticCanvas.Get())
        SetTexts(*canvas);
    CurrentScene = SceneOrder::MainMenu;
    World().clock.targetFrameRate = 60;
    KeepScreenAwake(true);
    if (loadHintCount)
        loadHintCount();
    LoadScene(SceneOrder::MainMenu, false);
}

void GameManager::LoadScene(int buildIndex, bool showInterstitial)
{
    // Two scene changes side by side would race over the overlay and the scenes: the later one is
    // dropped.
    if (m_changingScene) {
        World().Log().Write("Scene change to " + std::to_string(buildIndex) + " ignored: another scene change is running");
        return;
    }
    if (buildIndex < 0 || buildIndex >= MaxSceneIndex()) {
        World().Log().Write("Scene change to " + std::to_string(buildIndex) + " ignored: the build has scenes 0 to "
            + std::to_string(MaxSceneIndex() - 1));
        return;
    }
    // The pass-through scene is only ever crossed: as a target it would leave a blank screen for good
    // (a build without levels has nothing else at index 2).
    if (buildIndex == SceneOrder::PassThrough(MaxSceneIndex())) {
        World().Log().Write("Scene change to " + std::to_string(buildIndex) + " ignored: it is the pass-through scene"
            + (LevelCount() <= 0 ? " and the build has no levels" : ""));
        return;
    }
    // The caller and the target must both allow it: scene 4 (level 3) may have one, scene 3 (level
    // 2) may not.
    ShowInterstitial = showInterstitial && SceneOrder::MayShowInterstitialBefore(buildIndex);
    // Set before the routine starts, so a second request is dropped from this moment on.
    m_changingScene = true;
    StartRoutine(LoadSceneWithDelay(buildIndex));
}

void GameManager::LoadSceneWithoutLoading(int index)
{
    CurrentScene = index;
    World().LoadScene(index);
}

Routine GameManager::LoadSceneWithDelay(int buildIndex)
{
    // A level left while paused at time scale 0 would otherwise pass its pause on to the next
    // scene.
    World().clock.timeScale = 1;
    if (LoadingPanel* overlay = LoadingPanel::Instance())
        overlay->Open();
    co_await RealSeconds(1);

    AdsManager* ads = AdsManager::Instance();
    // Cleared before the pass-through scene loads, as that scene may set it on its first frame;
    // clearing it later could wipe out the answer and leave the wait below without an end.
    if (ads)
        ads->isInterstitialClosed = false;
    // The loads stay in the routine's own locals; the waits look at them through plain pointers, as
    // GCC 12 loses count of a shared pointer copied into a lambda inside a co_await.
    std::shared_ptr<SceneLoad> passThrough = World().LoadSceneInBackground(SceneOrder::PassThrough(MaxSceneIndex()));
    SceneLoad* passThroughLoad = passThrough.get();
    co_await Until([passThroughLoad] { return passThroughLoad->done; });

    if (ShowInterstitial) {
        co_await Until([] {
            AdsManager* live = AdsManager::Instance();
            return !live || live->isInterstitialClosed;
        });
        ShowInterstitial = false;
    }

    std::shared_ptr<SceneLoad> target = World().LoadSceneInBackground(buildIndex);
    SceneLoad* targetLoad = target.get();
    co_await Until([targetLoad] { return targetLoad->done; });

    if (LoadingPanel* overlay = LoadingPanel::Instance())
        overlay->Close();
    // Cleared before the hooks run, so a hook may itself ask for a scene change.
    m_changingScene = false;
    if (World().ActiveScene() == SceneOrder::MainMenu) {
        if (startMenuScreen)
            startMenuScreen();
    } else if (World().ActiveScene() > SceneOrder::MainMenu) {
        if (startLevelScreen)
            startLevelScreen();
    }
}

}
