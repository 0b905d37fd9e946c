/*
 * Drives the level's controls by calling LevelController directly: pause and resume, restart,
 * next, menu, skip, and the unlocking and score keeping at a level's end. Each case gets a world
 * of its own, so progress, store and adverts do not leak into the next one. Many effects come
 * through fades, scene changes or adverts, so the tests check what changes at once, then run the
 * game on and check the rest.
 */
#include "ads/AdsManager.h"
#include "core/Entity.h"
#include "core/render/SpriteRenderer.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Button.h"
#include "level/LevelController.h"
#include "level/Tutorial.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

// Three levels make level 2 neither the first nor the last, so it has a next level to go to.
LevelWorld ThreeLevels() { return LevelWorld({ LevelWith(""), LevelWith(""), LevelWith("") }); }

TEST(LevelControlsTest, PausingOutsideASpeedRunClearsTheLevelAndOffersNoResume)
{
    LevelWorld game = ThreeLevels();
    LevelController& level = game.Play(2);
    level.PauseLevel();
    // Pausing again must change nothing.
    level.PauseLevel();
    EXPECT_TRUE(level.IsPaused);
    EXPECT_FALSE(game.Named("ResumeButton").IsShownSelf());
    EXPECT_FALSE(game.Named("PauseButton").IsShownSelf());
    // The checks after this wait for the fade: by then the walls and the gate are gone and time
    // stands still.
    testing::RunSeconds(*game.runtime, 0.7);
    EXPECT_TRUE(game.Shown("LevelPausedPanel"));
    EXPECT_TRUE(game.runtime->FindAllTagged("Wall").empty() && game.runtime->FindAllTagged("Gate").empty());
    EXPECT_EQ(game.runtime->clock.timeScale, 0);
}

// Once the level is won or lost there is nothing to pause, and a pause must not hide the outcome.
TEST(LevelControlsTest, PauseIsNotOfferedOnceTheLevelHasAnOutcome)
{
    struct Case {
        const char* name;
        int level;
        // The LevelController method that brings the outcome about, called through the pointer
        // below.
        void (LevelController::*outcome)();
        const char* panel;
    };
    const Case cases[] = { { "lost", 2, &LevelController::LevelFailed, "LevelFailedPanel" },
        { "all levels done", 3, &LevelController::ShowLevelCompletePanel, "LevelCompletePanel" } };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LevelWorld game = ThreeLevels();
        game.Boot();
        DataSaver::PlayerData().AddLevel(Level(2));
        DataSaver::PlayerData().AddLevel(Level(3));
        LevelController& level = game.Play(test.level);
        (level.*test.outcome)();
        EXPECT_FALSE(game.Named("PauseButton").IsShownSelf());
        // Called directly, because hiding the button alone would not stop another caller; the
        // level itself has to refuse.
        level.PauseLevel();
        EXPECT_FALSE(level.IsPaused);
        // Long enough for either outcome's panel to appear, and for the pause panel too had the
        // pause got through.
        testing::RunSeconds(*game.runtime, 3.5);
        EXPECT_TRUE(game.Shown(test.panel));
        EXPECT_FALSE(game.Shown("LevelPausedPanel"));
    }
}

// Unlike a pause outside a speed run, this one only hides the walls and gate. The wall must
// survive, since the same reference is read again after resuming.
TEST(LevelControlsTest, ASpeedRunPauseHidesTheLevelAndResumeBringsItBack)
{
    LevelWorld game({ LevelWith(R"({"at": [2, 0], "hits": 2})"), LevelWith("") });
    game.Boot();
    GameManager::Instance()->SpeedRun = true;
    LevelController& level = game.Play(1);
    level.PauseLevel();
    EXPECT_TRUE(level.PauseTimer);
    testing::RunSeconds(*game.runtime, 0.6);
    Entity& wall = game.Named("Wall0");
    EXPECT_EQ(wall.Get<SpriteRenderer>()->colour.a, 0);
    EXPECT_FALSE(game.Named("GateCount").IsShownSelf());
    level.ResumeLevel();
    // The clock starts again at once, while the walls' return and the end of the pause are checked
    // only after a further 1.05 s.
    EXPECT_FALSE(level.PauseTimer);
    testing::RunSeconds(*game.runtime, 1.05);
    EXPECT_EQ(wall.Get<SpriteRenderer>()->colour.a, 1);
    EXPECT_TRUE(game.Named("GateCount").IsShownSelf());
    EXPECT_FALSE(level.IsPaused);
    EXPECT_EQ(game.runtime->clock.timeScale, 1);
}

TEST(LevelControlsTest, RestartNextAndMenuLoadTheRightScenesWithoutSurprises)
{
    struct Case {
        const char* name;
        bool speedRun;
        void (LevelController::*operation)();
        int scene;
        bool interstitial;
    };
    // Level n is scene n + 1 and the menu is scene 1. From level 2 a restart therefore loads 3 and
    // next loads 4, while a speed run goes back to level 1, scene 2.
    const Case cases[] = {
        { "restart", false, &LevelController::RestartLevel, 3, false },
        { "restart in a speed run", true, &LevelController::RestartLevel, 2, false },
        { "next from level 2", false, &LevelController::PlayNextLevel, 4, true },
        { "menu", false, &LevelController::Menu, 1, false },
    };
    for (const Case& test : cases) {
        LevelWorld game = ThreeLevels();
        game.Boot();
        GameManager& manager = *GameManager::Instance();
        manager.SpeedRun = test.speedRun;
        // A total other than zero, so that the reset in a speed run can be told from a timer left
        // alone.
        manager.SpeedRunTimer = 30;
        LevelController& level = game.Play(2);
        (level.*test.operation)();
        // Read before any frame runs, while the request for an advert still stands as the
        // operation left it.
        EXPECT_EQ(manager.ShowInterstitial, test.interstitial) << test.name;
        if (test.operation == &LevelController::RestartLevel) {
            EXPECT_FALSE(manager.UseInvisibleTrigger) << test.name;
            EXPECT_EQ(manager.SpeedRunTimer, test.speedRun ? 0 : 30) << test.name;
        }
        // Looked up afresh at each call, as the advert's close button may not exist yet or may be
        // hidden.
        auto advert = [&] {
            Entity* close = game.runtime->FindByName("AdClose");
            return close && close->IsShown() ? close : nullptr;
        };
        // An advert may come up before the scene change is done, so this waits for whichever is
        // first and closes the advert if there is one.
        game.RunUntil([&] { return !manager.IsChangingScene() || advert(); });
        if (Entity* close = advert())
            close->Get<Button>()->Tap();
        EXPECT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(test.scene); })) << test.name;
    }
}

TEST(LevelControlsTest, BallsUnlockOneAtATimeAboveTheHighestOwnedOne)
{
    struct Case {
        std::vector<int> owned;
        int stars;
        int unlocked;   // -1: none
    };
    // The next ball is the one above the highest owned, even where lower ones are missing: with 0
    // and 3 owned, 4 comes at 128 stars and 127 is one short. 200 stars with only ball 0 give ball
    // 1 and no more. After ball 5 no number of stars unlocks another.
    const Case cases[] = { { { 0, 1 }, 63, -1 }, { { 0, 1 }, 64, 2 }, { { 0, 3 }, 127, -1 }, { { 0, 3 }, 128, 4 },
        { { 0, 5 }, 999, -1 }, { { 0 }, 200, 1 } };
    for (const Case& test : cases) {
        LevelWorld game = ThreeLevels();
        LevelController& level = game.Play(1);
        PlayerData& record = DataSaver::PlayerData();
        // Emptied after the level has started, so that the case alone decides which balls are
        // owned.
        record.Balls.clear();
        for (int id : test.owned)
            record.Balls.push_back(Ball(id));
        GameManager::Instance()->TotalStars = test.stars;
        EXPECT_EQ(level.UnlockItem(), test.unlocked >= 0);
        // An unlocked ball is added at the end of the list; otherwise the last owned one is still
        // there.
        EXPECT_EQ(record.Balls.back().id, test.unlocked >= 0 ? test.unlocked : test.owned.back());
        if (test.unlocked >= 0) {
            EXPECT_EQ(InformationPanel::Instance()->CurrentBall, test.unlocked);
        }
    }
}

TEST(LevelControlsTest, SpeedRunResultsKeepTheTenBestAndAreStoredAtOnce)
{
    struct Case {
        int levels;
        float time;
        bool kept;
    };
    // More levels beat fewer, and time decides only between equals. The weakest of the ten is
    // level 3 in 200 s, so 150 s at level 3 gets in and 250 s does not; level 2 fails even in 1 s,
    // and level 4 gets in even in 999 s.
    const Case cases[] = { { 3, 150, true }, { 3, 250, false }, { 2, 1, false }, { 4, 999, true } };
    for (const Case& test : cases) {
        LevelWorld game = ThreeLevels();
        LevelController& level = game.Play(1);
        std::vector<OfflineScore> ten;
        // Nine results at level 5, from 100 to 108 s, which none of the cases can beat.
        for (int i = 0; i < 9; ++i)
            ten.emplace_back("Guest", 5, 100.0f + i);
        ten.emplace_back("Guest", 3, 200.0f);
        DataSaver::OfflineLeaderboard().Scores(ten);
        GameManager::Instance()->SpeedRunTimer = test.time;
        level.SaveSpeedRun(test.levels);
        // Read from the store, not from the list in memory, to show that the result was written
        // without a separate save.
        std::string stored = game.runtime->Store().GetString("OfflineLeaderboard");
        // The text stops after the whole seconds, so it matches however the decimals are written.
        std::string entry = "{\"PlayerName\":\"Guest\",\"Level\":" + std::to_string(test.levels) + ",\"Time\":" + std::to_string(static_cast<int>(test.time));
        EXPECT_EQ(stored.find(entry) != std::string::npos, test.kept) << stored;
        EXPECT_EQ(DataSaver::OfflineLeaderboard().scores.size(), 10u);
    }
    LevelWorld game = ThreeLevels();
    LevelController& level = game.Play(1);
    // The list is not filled here, so the result is added without pushing another out.
    level.SaveSpeedRun(2);
    EXPECT_NE(game.runtime->Store().GetString("OfflineLeaderboard").find("\"Level\":2"), std::string::npos)
        << "a result appended to a short list is stored too";
}

TEST(LevelControlsTest, SkippingWithoutARewardedAdvertSaysSo)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    // Written before Play, so that the advert settings are in place when the game starts; with a
    // fill of 0 no advert becomes available.
    game.folder.Write("ads.json", R"({"privacyDialog": false, "fill": 0})");
    LevelController& level = game.Play(1);
    level.SkipLevel();
    EXPECT_EQ(InformationPanel::Instance()->InformationText(), "No video is available right now. Please try again later.");
    // No advert, no skip: level 2 must not have been added to the record.
    EXPECT_EQ(DataSaver::PlayerData().LevelsProperty.size(), 1u);
}

TEST(LevelControlsTest, AWatchedAdvertSkipsToTheNextLevelWithoutStars)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    LevelController& level = game.Play(1);
    // Skipping before the advert has loaded would end in the message of the test above.
    ASSERT_TRUE(game.RunUntil([] { return AdsManager::Instance()->IsRewardedAdLoaded(); }));
    level.SkipLevel();
    ASSERT_TRUE(game.RunUntil([&] { return game.runtime->FindByName("AdClose") && game.Shown("AdClose"); }));
    // The advert is left to run for a while before it is closed, so that it counts as watched.
    testing::RunSeconds(*game.runtime, 1.2);
    game.Named("AdClose").Get<Button>()->Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(3); }));
    // The skip adds level 2 to the record, while level 1 stays at zero stars.
    EXPECT_EQ(DataSaver::PlayerData().LevelsProperty.back().LN, 2);
    EXPECT_EQ(DataSaver::PlayerData().LevelsProperty[0].TS, 0);
}

TEST(LevelControlsTest, PausingTheFirstLevelPassesTheTutorial)
{
    // The level names a place for the hand, and the false keeps the tutorial on.
    LevelWorld game({ R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1}, "hand": [1, -3], "hint": {"degrees": 90}})" }, false);
    LevelController& level = game.Play(1);
    ASSERT_NE(Tutorial::Instance(), nullptr);
    EXPECT_TRUE(game.Shown("TutorialHand"));
    EXPECT_FALSE(game.Named("PauseButton").IsShownSelf()) << "one level unlocked: no pause on the tutorial";
    // The button is hidden, so the pause is called directly. It must take the hand away and store
    // that the tutorial has been passed.
    level.PauseLevel();
    EXPECT_FALSE(game.Shown("TutorialHand"));
    EXPECT_EQ(game.runtime->Store().GetInt("isTutorial"), 2);
}

}
}
