/*
 * Ends levels by calling their outcome methods, or by a real launch, and checks what the ending
 * leaves behind: the stored record, stars, leaderboard, analytics events and panels. Progress and
 * the speed run flag are set after Boot and before Play, so the level starts with them in place.
 * Stored strings are compared whole where an ending must change nothing. Panels come up after a
 * delay, so the tests that look at them first let game time run.
 */
#include "core/Analytics.h"
#include "core/Entity.h"
#include "core/audio/AudioSource.h"
#include "core/store/KeyValueStore.h"
#include "level/LevelController.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

// Six plain levels: level 5 still has a next one to unlock, and level 6 is the last of the build.
LevelWorld FiveLevels() { return LevelWorld({ LevelWith(""), LevelWith(""), LevelWith(""), LevelWith(""), LevelWith(""), LevelWith("") }); }

// A level counts as open once it has a record. The loop starts at 2 because level 1 has its record
// from the start, which is also why level n is found at index n - 1.
void UnlockUpTo(int level)
{
    PlayerData& record = DataSaver::PlayerData();
    for (int n = 2; n <= level; ++n)
        record.AddLevel(Level(n));
}

TEST(LevelOutcomeTest, AFirstCompletionEarnsThreeStarsAndUnlocksTheNextLevelOnce)
{
    LevelWorld game = FiveLevels();
    game.Boot();
    UnlockUpTo(5);
    LevelController& level = game.Play(5);
    int starsBefore = GameManager::Instance()->TotalStars;
    level.ShowLevelCompletePanel();
    const Level& record = DataSaver::PlayerData().LevelsProperty[4];
    EXPECT_EQ(record.TS, 3);
    EXPECT_TRUE(record.iC);
    EXPECT_EQ(DataSaver::PlayerData().LevelsProperty.back().LN, 6);
    EXPECT_EQ(GameManager::Instance()->TotalStars, starsBefore + 3);
    EXPECT_EQ(game.Named("LevelCompleteTitle").Get<Label>()->text, "Levels completed 5");
    EXPECT_TRUE(game.Sent("Level_Win", 5));

    // The whole stored string is kept, so a repeat that added stars or a second record for level 6
    // would show up as a difference.
    std::string stored = game.runtime->Store().GetString("PlayerData");
    LevelController& again = game.Play(5);
    again.ShowLevelCompletePanel();
    EXPECT_EQ(game.runtime->Store().GetString("PlayerData"), stored) << "a second completion changes nothing";
    EXPECT_EQ(GameManager::Instance()->TotalStars, starsBefore + 3);
}

TEST(LevelOutcomeTest, TheCompletionPanelComesBehindTheOverlayAndTheLevelIsCleared)
{
    LevelWorld game = FiveLevels();
    LevelController& level = game.Play(1);
    Runtime& runtime = *game.runtime;
    level.ShowLevelCompletePanel();
    EXPECT_TRUE(game.Shown("Emoji"));
    // The two waits bracket the moment the overlay covers the screen: nothing has changed at 2.4
    // seconds, and by 2.6 the panel is up and the gate and ball are gone. A change to that delay
    // has to stay within this window or move these numbers.
    testing::RunSeconds(runtime, 2.4);
    EXPECT_FALSE(game.Shown("LevelCompletePanel"));
    EXPECT_NE(runtime.FindByName("Gate"), nullptr);
    testing::RunSeconds(runtime, 0.2);
    EXPECT_TRUE(game.Shown("LevelCompletePanel"));
    EXPECT_EQ(runtime.FindByName("Gate"), nullptr);
    EXPECT_TRUE(runtime.FindAllTagged("Player").empty());
    EXPECT_EQ(runtime.clock.timeScale, 0);
    // Time scale is 0 by now, yet the stars must still animate within this half second, so their
    // wait cannot run on scaled time.
    testing::RunSeconds(runtime, 0.5);
    EXPECT_EQ(game.Named("Stars").Get<Animator>()->FiredTriggers(), std::vector<std::string> { "2" });
}

TEST(LevelOutcomeTest, TheLastLevelCongratulatesAndHidesTheNextLevelButton)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    game.Boot();
    UnlockUpTo(2);
    LevelController& level = game.Play(2);
    level.ShowLevelCompletePanel();
    EXPECT_EQ(game.Named("LevelCompleteTitle").Get<Label>()->text, "Congratulations! You've completed all the levels!");
    // No time has run since the win, so the panel is not up yet; the button's own flag is checked
    // instead of whether it can be seen.
    EXPECT_FALSE(game.Named("NextLevelButton").IsShownSelf());
    EXPECT_EQ(DataSaver::PlayerData().LevelsProperty.back().LN, 2) << "no record past the last level of the build";
}

TEST(LevelOutcomeTest, FailingHidesTheSkipWhenTheNextLevelIsOpenOrThereIsNone)
{
    struct Case {
        int level;
        int unlocked;
        bool skipOffered;
    };
    // Level 3 can be skipped while level 4 is closed. With level 4 open there is nothing to gain
    // by skipping, and level 6 has no level after it.
    const Case cases[] = { { 3, 3, true }, { 3, 4, false }, { 6, 6, false } };
    for (const Case& test : cases) {
        LevelWorld game = FiveLevels();
        game.Boot();
        UnlockUpTo(test.unlocked);
        game.Play(test.level).LevelFailed();
        EXPECT_EQ(game.Named("SkipLevelButton").IsShownSelf(), test.skipOffered) << test.level << " " << test.unlocked;
        EXPECT_TRUE(game.Sent("Level_Fail", test.level));
        EXPECT_TRUE(LevelController::Instance()->LevelEnded);
    }
}

TEST(LevelOutcomeTest, ASpeedRunMovesOnWithAnInterstitialOnlyOnTheWayIntoOddLevels)
{
    struct Case {
        int level;
        bool interstitial;
    };
    // The level being entered decides: finishing 4 leads into 5, which is odd, while finishing 3
    // leads into 4.
    const Case cases[] = { { 4, true }, { 3, false } };
    for (const Case& test : cases) {
        LevelWorld game = FiveLevels();
        game.Boot();
        GameManager::Instance()->SpeedRun = true;
        std::string record = game.runtime->Store().GetString("PlayerData");
        game.Play(test.level).ShowLevelCompletePanel();
        EXPECT_TRUE(GameManager::Instance()->IsChangingScene());
        EXPECT_EQ(GameManager::Instance()->ShowInterstitial, test.interstitial) << test.level;
        EXPECT_EQ(game.runtime->Store().GetString("PlayerData"), record) << "a speed run leaves the record alone";
    }
}

TEST(LevelOutcomeTest, ALostSpeedRunReportsItsTimeAndLevelsAndStoresTheResultAtOnce)
{
    struct Case {
        int level;
        const char* title;
        const char* levelsLine;
    };
    // A run lost on level n has completed n - 1 levels. Losing on level 1 therefore completes
    // none, which changes the title and reports a time of 0 whatever the clock shows.
    const Case cases[] = { { 1, "Speed Run Over", "Levels completed : 0" }, { 3, "Speed Run", "Levels completed : 2" } };
    for (const Case& test : cases) {
        LevelWorld game = FiveLevels();
        game.Boot();
        GameManager::Instance()->SpeedRun = true;
        LevelController& level = game.Play(test.level);
        // The clock label is set by hand and no frame runs before the loss, so the panel's time
        // line can be compared exactly.
        game.Named("TimeText").Get<Label>()->text = "1 : 15 : 250";
        level.LevelFailed();
        EXPECT_TRUE(level.PauseTimer);
        EXPECT_EQ(game.Named("SpeedRunPanelTitle").Get<Label>()->text, test.title);
        EXPECT_EQ(game.Named("SpeedRunLevelCompletedText").Get<Label>()->text, test.levelsLine);
        std::string timeLine = game.Named("SpeedRunTimeText").Get<Label>()->text;
        EXPECT_EQ(timeLine, test.level == 1 ? "Time taken : 0" : "Time taken : 1 : 15 : 250");
        std::string stored = game.runtime->Store().GetString("OfflineLeaderboard");
        EXPECT_NE(stored.find("\"Level\":" + std::to_string(test.level - 1)), std::string::npos) << stored;
        EXPECT_FALSE(GameManager::Instance()->SpeedRun) << "the run is over";
        EXPECT_EQ(GameManager::Instance()->SpeedRunTimer, 0);
    }
}

TEST(LevelOutcomeTest, AWonSpeedRunIsRecordedWithItsTimeAndThenOver)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    game.Boot();
    GameManager& manager = *GameManager::Instance();
    manager.SpeedRun = true;
    LevelController& level = game.Play(2);
    // Set after Play so that the frames of loading add nothing to it. The entry below holds level
    // 2 itself, because a won level counts as completed, where a lost one would be stored as 1.
    manager.SpeedRunTimer = 42.5f;
    level.ShowLevelCompletePanel();
    EXPECT_EQ(game.runtime->Store().GetString("OfflineLeaderboard"), R"({"scores":[{"PlayerName":"Guest","Level":2,"Time":42.5}]})");
    EXPECT_FALSE(manager.SpeedRun);
    EXPECT_EQ(manager.SpeedRunTimer, 0);
}

// Counts an event whatever its level, so a repeat is noticed, which the yes or no of Sent would
// hide.
int CountSent(LevelWorld& game, const std::string& event)
{
    int count = 0;
    for (const auto& sent : game.runtime->AnalyticsService().Sent())
        count += sent["event"] == event;
    return count;
}

// Whatever the ball does after the first outcome, the level keeps that outcome: one event, one panel.
TEST(LevelOutcomeTest, TheFirstOutcomeHoldsWhateverComesAfterIt)
{
    struct Case {
        const char* name;
        void (*act)(LevelController&);
        const char* event;
        const char* panel;
    };
    const Case cases[] = {
        { "won, then lost", [](LevelController& level) { level.ShowLevelCompletePanel(); level.LevelFailed(); }, "Level_Win",
            "LevelCompletePanel" },
        { "lost, then won", [](LevelController& level) { level.LevelFailed(); level.ShowLevelCompletePanel(); }, "Level_Fail",
            "LevelFailedPanel" },
        { "left, then lost", [](LevelController& level) { level.Menu(); level.LevelFailed(); }, nullptr, nullptr },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LevelWorld game = FiveLevels();
        game.Boot();
        UnlockUpTo(2);
        std::string record = game.runtime->Store().GetString("PlayerData");
        // Both calls of a case run back to back with no frame between them, so the first outcome
        // has to take hold at once, not on the next update.
        test.act(game.Play(2));
        EXPECT_EQ(CountSent(game, "Level_Win") + CountSent(game, "Level_Fail"), test.event ? 1 : 0);
        if (!test.event)
            continue;
        EXPECT_EQ(CountSent(game, test.event), 1);
        // Long enough for a completion panel, due after about 2.5 seconds, so a second panel that
        // was merely late would be seen.
        testing::RunSeconds(*game.runtime, 3.5);
        EXPECT_EQ(game.Shown("LevelCompletePanel"), std::string(test.panel) == "LevelCompletePanel");
        EXPECT_EQ(game.Shown("LevelFailedPanel"), std::string(test.panel) == "LevelFailedPanel");
        if (std::string(test.event) == "Level_Fail") {
            EXPECT_EQ(game.runtime->Store().GetString("PlayerData"), record) << "a lost level earns nothing";
        }
    }
}

// The gate sits just under a killer wall: the ball, taken in by the gate, touches the killer before
// it is removed.
TEST(LevelOutcomeTest, ABallThatTouchesAKillerOnItsWayIntoTheGateStillWins)
{
    // The killer is 0.4 high around 5.55, so its lower edge is at 5.35. The 0 is the gate's count:
    // it is open from the start and takes the ball without a wall hit first.
    LevelWorld game({ LevelWith(R"({"at": [0, 5.55], "size": [3, 0.4], "killer": true})", 0) });
    game.Boot();
    game.Play(1);
    game.Launch(90);
    ASSERT_TRUE(game.RunUntil([&] { return game.Sent("Level_Win", 1); }, 3));
    testing::RunSeconds(*game.runtime, 0.3);
    EXPECT_TRUE(game.Named("Collect").Get<AudioSource>()->IsPlaying());
    EXPECT_FALSE(game.Named("BallDeath").Get<AudioSource>()->IsPlaying()) << "no death sound after the win";
    testing::RunSeconds(*game.runtime, 5);
    EXPECT_FALSE(game.Sent("Level_Fail", 1));
    EXPECT_TRUE(game.Shown("LevelCompletePanel"));
    EXPECT_FALSE(game.Shown("LevelFailedPanel"));
}

}
}
