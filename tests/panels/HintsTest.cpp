/*
 * Drives the hints panel from the menu and from inside a level, and follows a hint from being
 * earned or spent to being over. A spent hint restarts the level with its path on show, and it
 * lasts across restarts until the level is won or left. Free hints come through a rewarded advert,
 * whose result the panel picks up over the following frames, so the tests keep running the game
 * until the panel says it is done. Scene numbers run one ahead of level numbers: the menu is 1,
 * level 1 is 2 and level 2 is 3.
 */
#include "ads/AdsManager.h"
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Pointer.h"
#include "core/store/KeyValueStore.h"
#include "level/CircleSpawner.h"
#include "level/LevelController.h"
#include "menu/MenuWorld.h"
#include "panels/HintsPanel.h"
#include "panels/InformationPanel.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;
using testing::LevelWorld;

// A level whose hint path has three points to show.
LevelWorld HintedLevels()
{
    std::string level = R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1}, "walls": [],
        "hint": {"degrees": 90, "path": [[0, -6], [0, 0], [0, 5]]}})";
    // Two copies of the level are written so that level 2 can be played as well.
    return LevelWorld({ level, level });
}

// Reads the count from the stored text, not from the live record, so it shows what has really been
// written. The searched key is 8 characters long, and stoi stops at the first character that is no
// digit: from "Hints":3,"LevelsProperty" it returns 3. The key must be present in the record.
int StoredHints(Runtime& runtime)
{
    std::string record = runtime.Store().GetString("PlayerData");
    auto at = record.find("\"Hints\":");
    return std::stoi(record.substr(at + 8));
}

TEST(HintsTest, OnTheMenuThePanelOpensWithoutItsUseButtonAndPausesNothing)
{
    GameWorld game;
    testing::MenuWith(game, { 0 });
    testing::Tap(game, "HintsButton");
    testing::RunFrames(*game.runtime, 1);
    EXPECT_TRUE(game.Shown("HintsPanelWindow"));
    EXPECT_FALSE(game.Shown("UseHintButton"));
    // On the menu there is no level to pause, so game time must keep its normal speed.
    EXPECT_EQ(game.runtime->clock.timeScale, 1);
    testing::Tap(game, "HintsPanelClose");
    EXPECT_FALSE(game.Shown("HintsPanelWindow"));
}

TEST(HintsTest, TappingTheHintsButtonInALevelLaunchesNoBall)
{
    LevelWorld game = HintedLevels();
    game.Play(2);
    Rect button = game.Named("HintsButton").Get<Button>()->ScreenRect();
    // The press lands in the middle of the button and is held for some frames, because aiming
    // would begin while the pointer is down and launching would follow on release.
    game.runtime->pointer.Press({ button.left + button.width / 2, button.top + button.height / 2 });
    testing::RunFrames(*game.runtime, 3);
    // While this flag is still set, no aim has begun; the check has to come before the release.
    EXPECT_TRUE(CircleSpawner::Instance()->reset) << "holding the hints button aimed";
    game.runtime->pointer.Release();
    testing::RunFrames(*game.runtime, 2);
    // Two frames after the release the ball must still be at rest, although the panel has opened
    // from the same tap.
    EXPECT_FALSE(CircleSpawner::Instance()->isApplied) << "the tap launched the ball";
    EXPECT_TRUE(game.Shown("HintsPanelWindow"));
}

TEST(HintsTest, UsingAHintSpendsOneAndReplaysTheLevelAlongItsPath)
{
    LevelWorld game = HintedLevels();
    LevelController& level = game.Play(2);
    HintsPanel& hints = *HintsPanel::Instance();
    EXPECT_EQ(game.Named("HintsButton").Parent()->name, "HintsButtonGameplayAnchor");
    EXPECT_EQ(game.Named("HintsButton").tag, "ButtonTag");
    hints.HintsButtonOnClick();
    EXPECT_TRUE(level.IsPaused);
    EXPECT_TRUE(game.Shown("UseHintButton"));
    // Closing the panel only hides it; the level stays paused even after a second of running.
    hints.CloseHintsPanel();
    testing::RunSeconds(*game.runtime, 1);
    EXPECT_TRUE(LevelController::Instance()->IsPaused) << "closing the panel does not resume the level";

    hints.HintsButtonOnClick();
    // An empty count is refused before anything changes: the panel stays open and the game
    // manager's UseHint flag, which would mark the coming restart as a hinted one, stays off.
    hints.Hints(0);
    hints.UseHint();
    EXPECT_TRUE(game.Shown("HintsPanelWindow")) << "with no hints nothing happens";
    EXPECT_FALSE(GameManager::Instance()->UseHint);

    hints.Hints(3);
    testing::Tap(game, "UseHintButton");
    // Going from 3 to 2 must show in three places: the panel's count, its label and the stored
    // record. All are checked before the restart, so the hint is paid for before the level
    // reloads.
    EXPECT_EQ(hints.Hints(), 2);
    EXPECT_EQ(game.Named("HintsCount").Get<Label>()->text, "2");
    EXPECT_EQ(StoredHints(*game.runtime), 2);
    EXPECT_FALSE(game.Shown("HintsPanelWindow"));
    // Level 2 is scene 3, so this waits for the same level to load again.
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(3); }));
    testing::RunFrames(*game.runtime, 2);
    EXPECT_TRUE(game.Shown("HintPath")) << "the restarted level shows its hint";
    EXPECT_FALSE(game.Shown("HintsButton"));
}

// A gate open from the start straight above the aim: the hint, straight up, wins at once.
LevelWorld OpenGateLevels()
{
    // With zero hits needed the gate is open at once, so a launch at 90 degrees wins without
    // touching a wall.
    std::string level = R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 0}, "walls": [],
        "hint": {"degrees": 90, "path": [[0, -6], [0, 0], [0, 5]]}})";
    return LevelWorld({ level, level });
}

// Leaves the game in the restarted level with its hint path on show. It returns void because the
// ASSERT macros need that; a failed one leaves only this helper, and the calling test goes on.
void SpendAHint(LevelWorld& game, int level)
{
    HintsPanel::Instance()->HintsButtonOnClick();
    testing::Tap(game, "UseHintButton");
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(SceneOrder::OfLevel(level)); }));
    testing::RunSeconds(*game.runtime, 0.5);
    ASSERT_TRUE(game.Shown("HintPath"));
}

TEST(HintsTest, AHintIsSpentOnTheLevelAndShowsAgainOnEveryRestartUntilItIsWon)
{
    struct Case {
        const char* restart;
        // What the player does after letting go off the hint, down and off the screen, before the tap.
        void (*before)(LevelWorld&);
    };
    // These are the three ways to restart: at once from the level itself, after the failed panel
    // has appeared, and from the pause panel. The failed and pause panels have to be waited for,
    // since their buttons can be tapped only once they are shown.
    const Case cases[] = {
        { "RestartButton", [](LevelWorld&) {} },
        { "LevelFailedPanelRestart", [](LevelWorld& game) { ASSERT_TRUE(game.RunUntil([&] { return game.Shown("LevelFailedPanel"); })); } },
        { "LevelPausedPanelRestart", [](LevelWorld& game) {
             testing::Tap(game, "PauseButton");
             ASSERT_TRUE(game.RunUntil([&] { return game.Shown("LevelPausedPanel"); }));
         } },
    };
    for (const Case& test : cases) {
        LevelWorld game = OpenGateLevels();
        game.Play(1);
        SpendAHint(game, 1);
        // Read after the hint was spent, so this is the count that each later restart must leave
        // alone.
        int left = HintsPanel::Instance()->Hints();
        // The hint points up at 90 degrees, so 270 sends the ball the opposite way, away from the
        // gate. Letting go hides the path, which makes its return after the restart a real check.
        game.Launch(270);
        ASSERT_TRUE(game.RunUntil([&] { return !game.Shown("HintPath"); })) << test.restart;
        test.before(game);
        testing::Tap(game, test.restart);
        ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); })) << test.restart;
        testing::RunSeconds(*game.runtime, 0.5);
        EXPECT_TRUE(game.Shown("HintPath")) << test.restart;
        EXPECT_FALSE(game.Shown("HintsButton")) << test.restart << ": no second hint can be spent";
        EXPECT_EQ(HintsPanel::Instance()->Hints(), left) << test.restart;
        // The stored count is checked too, since a restart that charged again could show up there
        // alone.
        EXPECT_EQ(StoredHints(*game.runtime), left) << test.restart;

        // This time the ball follows the hint and wins. The next restart then starts without the
        // path and with the hints button back.
        game.Launch(90);
        ASSERT_TRUE(game.RunUntil([&] { return game.Sent("Level_Win", 1); })) << test.restart;
        ASSERT_TRUE(game.RunUntil([&] { return game.Shown("LevelCompletePanel"); })) << test.restart;
        // The same level is loaded once more, so only the win can be what ended the hint.
        testing::Tap(game, "LevelCompletePanelRestart");
        ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); })) << test.restart;
        testing::RunSeconds(*game.runtime, 0.5);
        EXPECT_FALSE(game.Shown("HintPath")) << test.restart << ": a won level's hint is over";
        EXPECT_TRUE(game.Shown("HintsButton")) << test.restart;
    }
}

TEST(HintsTest, AHintEndsWhenItsLevelIsLeftForTheMenuOrAnotherLevel)
{
    LevelWorld game = OpenGateLevels();
    game.Play(1);
    SpendAHint(game, 1);
    // The level is left before a launch, so the hint is still on show when the menu is chosen.
    LevelController::Instance()->Menu();
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(1); }));
    game.Play(1);
    EXPECT_FALSE(game.Shown("HintPath")) << "left unlaunched for the menu";
    EXPECT_TRUE(game.Shown("HintsButton"));

    SpendAHint(game, 1);
    game.Launch(270);
    ASSERT_TRUE(game.RunUntil([&] { return game.Shown("LevelFailedPanel"); }));
    // Scene 3 is level 2. The hint was spent on level 1, and the failed launch alone would have
    // kept it alive for a restart there.
    GameManager::Instance()->LoadScene(3, false);
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(3); }));
    testing::RunSeconds(*game.runtime, 0.5);
    EXPECT_FALSE(game.Shown("HintPath")) << "on to another level";
    // Restarting level 2 must not bring back the hint that was bought for level 1.
    LevelController::Instance()->RestartLevel();
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(3); }));
    testing::RunSeconds(*game.runtime, 0.5);
    EXPECT_FALSE(game.Shown("HintPath")) << "nor on restarting it";
}

TEST(HintsTest, AFreeHintComesOnlyWithARewardAndOneAdvertRunsAtATime)
{
    struct Case {
        const char* name;
        bool watch;   // wait for the countdown before closing
        int before;
        int hints;
    };
    // Watching to the end turns 3 hints into 4, and closing early leaves 3. At the most a record
    // can hold, the reward adds nothing, so the count stays within what can be read back.
    const Case cases[] = { { "rewarded", true, 3, 4 }, { "closed early", false, 3, 3 },
        { "rewarded at the most a record holds", true, PlayerData::MostHints, PlayerData::MostHints } };
    for (const Case& test : cases) {
        GameWorld game;
        testing::MenuWith(game, { 0 });
        // The advert loads over several frames, and a request made before then would meet the "no
        // video" message.
        ASSERT_TRUE(game.RunUntil([] { return AdsManager::Instance()->IsRewardedAdLoaded(); }));
        HintsPanel& hints = *HintsPanel::Instance();
        hints.Hints(test.before);
        hints.HintsButtonOnClick();
        testing::Tap(game, "FreeHintButton");
        // The second tap comes while the first request is still running and must be ignored.
        testing::Tap(game, "FreeHintButton");
        EXPECT_TRUE(hints.IsFreeHintRunning()) << test.name;
        // The close button belongs to the advert and doesn't exist until it opens, so it is looked
        // up before asking whether it is shown.
        ASSERT_TRUE(game.RunUntil([&] { return game.runtime->FindByName("AdClose") && game.Shown("AdClose"); })) << test.name;
        const auto& lines = game.runtime->Log().Lines();
        // The opening event is counted in the log because two adverts one after the other could
        // not be told apart on screen.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[BrimozaAds] OnRewardAdOpeningEvent event received"), 1)
            << test.name << ": two taps, one advert";
        // The wait outlasts the countdown, so the reward is earned before the close. Skipping it
        // closes the advert with no reward.
        if (test.watch)
            testing::RunSeconds(*game.runtime, 1.2);
        game.Named("AdClose").Get<Button>()->Tap();
        ASSERT_TRUE(game.RunUntil([&] { return !hints.IsFreeHintRunning(); })) << test.name;
        EXPECT_EQ(hints.Hints(), test.hints) << test.name;
        EXPECT_EQ(StoredHints(*game.runtime), test.hints) << test.name;
        EXPECT_EQ(game.Named("HintsCount").Get<Label>()->text, std::to_string(test.hints)) << test.name;
        // Closing early also counts as finished, not as an error, so this status does not tell
        // whether a hint was given.
        EXPECT_EQ(AdsManager::Instance()->ProcessStatus, AdProcessStatus::finished) << test.name;
    }
}

TEST(HintsTest, AFreeHintWithoutAnAdvertSaysSo)
{
    struct Case {
        const char* ads;
        const char* message;
    };
    // Adverts that start up but have nothing to offer, and adverts that never start up, must look
    // the same to the player.
    const Case cases[] = {
        { R"({"privacyDialog": false, "fill": 0})", "No video is available right now. Please try again later." },
        { R"({"privacyDialog": false, "initSucceeds": false})", "No video is available right now. Please try again later." },
    };
    for (const Case& test : cases) {
        GameWorld game(test.ads);
        testing::MenuWith(game, { 0 });
        HintsPanel& hints = *HintsPanel::Instance();
        hints.GetFreeHint();
        EXPECT_EQ(InformationPanel::Instance()->InformationText(), test.message) << test.ads;
        // Three is the count a new player starts with, so nothing was given or taken.
        EXPECT_EQ(hints.Hints(), 3);
        EXPECT_FALSE(hints.IsFreeHintRunning());
    }
}

TEST(HintsTest, AnAdvertThatFailsToShowSaysSomethingWentWrong)
{
    GameWorld game;
    testing::MenuWith(game, { 0 });
    ASSERT_TRUE(game.RunUntil([] { return AdsManager::Instance()->IsRewardedAdLoaded(); }));
    HintsPanel& hints = *HintsPanel::Instance();
    hints.GetFreeHint();
    // What the advert flow reports when the advert it was asked to show does not open.
    AdsManager::Instance()->ProcessStatus = AdProcessStatus::error;
    // The error status must end the wait as well; otherwise the panel would go on counting as busy
    // and refuse later requests.
    ASSERT_TRUE(game.RunUntil([&] { return !hints.IsFreeHintRunning(); }));
    EXPECT_EQ(InformationPanel::Instance()->InformationText(), "Something went wrong. Please try again.");
    EXPECT_EQ(hints.Hints(), 3);
}

}
}
