/*
 * Checks the level's run clock and the state a level starts with: its number and labels, the hints
 * button and the pitch of the wall hits. The clock runs only in a speed run, where it adds to a
 * total held by GameManager, so SpeedRun and SpeedRunTimer have to be set after Boot and before
 * the level is played.
 */
#include "core/Entity.h"
#include "level/LevelController.h"
#include "panels/HintsPanel.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

TEST(LevelClockTest, TheClockTextSplitsTheRunIntoHoursMinutesSecondsAndMilliseconds)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // 3725.5 s is 3600 + 2 × 60 + 5.5, hence 1, 2, 5 and 500; parts are not padded with zeros. The
    // fractions are halves and quarters, which a float holds exactly, so the milliseconds come out
    // whole.
    const Case cases[] = { { 12.5f, "12 : 500" }, { 60, "1 : 0 : 0" }, { 75.25f, "1 : 15 : 250" }, { 3725.5f, "1 : 2 : 5 : 500" },
        { 3605.75f, "5 : 750" } };
    for (const Case& test : cases)
        EXPECT_EQ(LevelController::ClockText(test.seconds), test.text) << test.seconds;
}

TEST(LevelClockTest, ALevelStartReportsItsNumberAndEndsEveryLevelLabelWithIt)
{
    LevelWorld game({ LevelWith(""), LevelWith(""), LevelWith(""), LevelWith("") });
    LevelController& level = game.Play(4);
    EXPECT_EQ(level.LevelNumber, 4);
    EXPECT_TRUE(game.Sent("Level_Start", 4));
    EXPECT_EQ(game.Named("LevelTitle").Get<Label>()->text, "Level 4");
    EXPECT_EQ(game.Named("LevelCompleteTitle").Get<Label>()->text, "Level 4");
    EXPECT_TRUE(game.Shown("HintsButton"));
    EXPECT_EQ(game.Named("HintsButton").Parent()->name, "HintsButtonGameplayAnchor");
}

TEST(LevelClockTest, ASpeedRunClockCarriesOnFromTheRunsTotalAndStandsStillAtTimeScaleZero)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    game.Boot();
    GameManager& manager = *GameManager::Instance();
    manager.SpeedRun = true;
    // 75.25 s is 1 minute 15.25 s, which leaves room for a frame to pass without turning the
    // second over.
    manager.SpeedRunTimer = 75.25f;
    LevelController& level = game.Play(2);
    EXPECT_FALSE(level.PauseTimer);
    EXPECT_TRUE(game.Shown("TimeText"));
    testing::RunFrames(*game.runtime, 1);
    EXPECT_EQ(level.minuteCount, 1);
    EXPECT_EQ(static_cast<int>(level.secondsCount), 15);
    // Searching backwards from position 0 tests how the text begins. The milliseconds are left out
    // because the frame just run has added to them.
    EXPECT_EQ(game.Named("TimeText").Get<Label>()->text.rfind("1 : 15 : ", 0), 0u);
    // Frames go on running at time scale 0, but no game time passes in them, so the total must
    // stay exactly equal.
    game.runtime->clock.timeScale = 0;
    float stopped = manager.SpeedRunTimer;
    testing::RunSeconds(*game.runtime, 1);
    EXPECT_EQ(manager.SpeedRunTimer, stopped);
}

TEST(LevelClockTest, OutsideASpeedRunTheClockNeverRuns)
{
    LevelWorld game({ LevelWith("") });
    LevelController& level = game.Play(1);
    testing::RunSeconds(*game.runtime, 1);
    // Outside a speed run a paused timer is the normal state, not a sign that the level is paused.
    EXPECT_TRUE(level.PauseTimer);
    EXPECT_EQ(GameManager::Instance()->SpeedRunTimer, 0);
    EXPECT_FALSE(game.Shown("TimeText"));
}

TEST(LevelClockTest, InTutorialModeTheHintsButtonStaysHiddenEvenWithAHintInUse)
{
    // The false puts the world in tutorial mode, which must win over the hint asked for below.
    LevelWorld game({ LevelWith("") }, false);
    game.Boot();
    GameManager::Instance()->UseHint = true;
    game.Play(1);
    EXPECT_FALSE(game.Shown("HintsButton"));
}

// Values outside the range are pulled to the nearer end, 1.3 to 1 and 0.2 to 0.5, and a new level
// starts at the lower end.
TEST(LevelClockTest, TheWallHitPitchStaysBetweenHalfAndOne)
{
    LevelWorld game({ LevelWith("") });
    LevelController& level = game.Play(1);
    EXPECT_EQ(level.SoundPitch(), 0.5f);
    level.SoundPitch(1.3f);
    EXPECT_EQ(level.SoundPitch(), 1.0f);
    level.SoundPitch(0.2f);
    EXPECT_EQ(level.SoundPitch(), 0.5f);
}

}
}
