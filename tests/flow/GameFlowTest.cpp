/*
 * Runs the game from boot through its scene changes and checks what the player would see, what is
 * stored and what is logged. GameWorld supplies a folder of its own and starts the Runtime in it;
 * GameManager is then reached through its instance. A scene change takes many frames, so a test
 * asks for it and then runs frames until a condition holds.
 */
#include "ads/AdsManager.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Button.h"
#include "flow/GameManager.h"
#include "level/LevelFile.h"
#include "progress/DataSaver.h"
#include "support/GameWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;

TEST(GameFlowTest, AFreshInstallBootsToTheLanguagePanelAndStoresOnlyThePlayerRecordAndTheSwitches)
{
    GameWorld game;
    Runtime& runtime = game.Boot();
    EXPECT_EQ(runtime.ActiveScene(), 1);
    EXPECT_TRUE(game.Shown("LanguagePanel"));
    EXPECT_FALSE(game.Shown("MainPanel"));
    EXPECT_FALSE(game.Shown("HintsButton"));
    // The whole store is compared, so any further key written during boot fails here. PlayerData
    // is itself JSON held as a string, hence the escaped quotes.
    EXPECT_EQ(runtime.Store().ToJson().dump(),
        R"({"PlayerData":"{\"CB\":0,\"AR\":false,\"Hints\":3,\"LevelsProperty\":[{\"LN\":1,\"TS\":0,\"iC\":false}],\"Balls\":[{\"id\":0}]}","music":1,"sound":1})");
    EXPECT_EQ(runtime.clock.targetFrameRate, 60);
    EXPECT_EQ(GameManager::Instance()->MaxSceneIndex(), static_cast<int>(LevelFiles(runtime.Config().assetDir).size()) + 3);
}

TEST(GameFlowTest, InterstitialsAreDueOnlyOnTheWayIntoEvenBuildIndicesAboveTwo)
{
    struct Case {
        int buildIndex;
        bool allowed;
        bool due;
    };
    // Each row but the first breaks one condition: 3 is odd, 2 is even but not above two, and the
    // last is not allowed.
    const Case cases[] = { { 4, true, true }, { 3, true, false }, { 2, true, false }, { 4, false, false } };
    GameWorld game;
    game.Boot();
    for (const Case& test : cases) {
        GameManager& manager = *GameManager::Instance();
        manager.LoadScene(test.buildIndex, test.allowed);
        EXPECT_EQ(manager.ShowInterstitial, test.due) << test.buildIndex << " " << test.allowed;
        // Looks the button up afresh on each call, since it may appear or go while frames run.
        auto advertShown = [&] {
            Entity* close = game.runtime->FindByName("AdClose");
            return close && close->IsShown() ? close : nullptr;
        };
        // Stops at whichever comes first, an advert or the end of the change, so rows without an
        // advert do not wait for one.
        game.RunUntil([&] { return !manager.IsChangingScene() || advertShown(); });
        EXPECT_EQ(advertShown() != nullptr, test.due) << test.buildIndex;
        if (Entity* close = advertShown())
            close->Get<Button>()->Tap();
        ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(test.buildIndex); })) << test.buildIndex;
        EXPECT_FALSE(manager.ShowInterstitial);
    }
}

TEST(GameFlowTest, ASceneChangeWaitsOneSecondOfRealTimeEvenWhenTheGameIsStopped)
{
    GameWorld game;
    Runtime& runtime = game.Boot();
    runtime.clock.timeScale = 0;
    GameManager::Instance()->LoadScene(2, false);
    EXPECT_EQ(runtime.clock.timeScale, 1.0f);
    // At 60 frames a second this is just short of the one-second wait; the next line allows 0.2 s
    // more for the change to finish.
    testing::RunFrames(runtime, 59);
    EXPECT_EQ(runtime.ActiveScene(), 1);
    EXPECT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); }, 0.2));
}

TEST(GameFlowTest, ASecondSceneChangeWhileOneRunsIsIgnoredAndLogged)
{
    GameWorld game;
    Runtime& runtime = game.Boot();
    GameManager::Instance()->LoadScene(2, false);
    GameManager::Instance()->LoadScene(3, false);
    EXPECT_TRUE(runtime.Log().Contains("Scene change to 3 ignored: another scene change is running"));
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); }));
    // Long enough for a queued change, with its wait of one second, to show itself.
    testing::RunSeconds(runtime, 2);
    EXPECT_EQ(runtime.ActiveScene(), 2);
}

TEST(GameFlowTest, WithAdvertsRemovedTheMenuStartsLoadingOnTheFirstFrame)
{
    GameWorld game;
    {
        // A short-lived runtime on the same folder writes the purchase to the store; the scope
        // ends it before the game opens that store.
        Runtime seed(testing::ConfigFor(game.folder.Path()));
        DataSaver::PlayerData().AdRemoved(true);
    }
    Runtime& runtime = game.Start();
    runtime.RunFrame(testing::Frame);
    EXPECT_TRUE(GameManager::Instance()->IsChangingScene());
    EXPECT_FALSE(AdsManager::Instance()->SdkInitialized());
}

TEST(GameFlowTest, TheTutorialFlagReadsTrueUnlessStoredAsAnythingButOne)
{
    struct Case {
        std::optional<int> stored;
        bool tutorial;
    };
    const Case cases[] = { { std::nullopt, true }, { 1, true }, { 2, false }, { 0, false }, { 7, false } };
    GameWorld game;
    Runtime& runtime = game.Boot();
    GameManager& manager = *GameManager::Instance();
    for (const Case& test : cases) {
        // Rows share one store, so the key is cleared first; otherwise the row without a value
        // would read the last one.
        runtime.Store().DeleteKey("isTutorial");
        if (test.stored)
            runtime.Store().SetInt("isTutorial", *test.stored);
        EXPECT_EQ(manager.IsTutorial(), test.tutorial);
    }
    manager.IsTutorial(false);
    // Off is written as 2, although 0 would read as false too.
    EXPECT_EQ(runtime.Store().GetInt("isTutorial"), 2);
}

TEST(GameFlowTest, TheGameRunsOnWhenItsStoreCannotBeWritten)
{
    GameWorld game;
    // A folder with something in it stands where the database file belongs, so the store can
    // neither open it nor simply remove it. The game then keeps its values in memory and says so
    // once.
    std::filesystem::create_directories(game.folder.Path() / "prefs.sqlite" / "in-the-way");
    Runtime& runtime = game.Boot();
    EXPECT_EQ(runtime.ActiveScene(), 1);
    EXPECT_FALSE(runtime.Store().IsPersistent());
    EXPECT_EQ(runtime.Store().GetInt("music"), 1);
    auto& lines = runtime.Log().Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Store:", 0) == 0; }), 1);
}

TEST(GameFlowTest, AnUnknownSceneIsRefusedWithAMessage)
{
    GameWorld game;
    Runtime& runtime = game.Boot();
    // Despite its name this is the number of scenes, so the highest index that loads is one less.
    int count = GameManager::Instance()->MaxSceneIndex();
    GameManager::Instance()->LoadScene(count, false);
    EXPECT_FALSE(GameManager::Instance()->IsChangingScene());
    EXPECT_TRUE(runtime.Log().Contains("Scene change to " + std::to_string(count) + " ignored: the build has scenes 0 to "
        + std::to_string(count - 1)));
}

}
}
