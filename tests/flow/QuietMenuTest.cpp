// A returning player's menu left alone needs no frame: the window sleeps until input comes. What
// input starts (a panel switch, a scene change) runs every frame it needs, and ends as it does at
// 60 frames a second.
#include "core/audio/AudioSource.h"
#include "core/ui/Button.h"
#include "flow/GameManager.h"
#include "support/GameWorld.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::Frame;
using testing::GameWorld;

Runtime& BootReturning(GameWorld& game, int music)
{
    {
        Runtime seed(testing::ConfigFor(game.folder.Path()));
        seed.Store().SetInt("isTutorial", 2);
        seed.Store().SetInt("music", music);
    }
    Runtime& runtime = game.Boot();
    // The overlay lifts off the menu after the scene change.
    testing::RunSeconds(runtime, 2);
    return runtime;
}

// Runs frames as the window does with no input: each as long as the game said it could wait (at
// most what is left of `seconds`), or 1/60 s when it could not, until `done` holds. Returns the
// seconds it took, or a negative number when `done` never held.
double RunAsWindowUntil(Runtime& runtime, const std::function<bool()>& done, double seconds)
{
    double elapsed = 0;
    while (!done()) {
        if (elapsed >= seconds)
            return -1;
        double quiet = runtime.QuietFor();
        double frame = quiet > 0 ? std::min(quiet, seconds - elapsed) : Frame;
        runtime.RunFrame(frame);
        elapsed += frame;
    }
    return elapsed;
}

TEST(QuietMenuTest, TheMenuAtRestWaitsForInputWithTheMusicOnOrOff)
{
    for (int music : { 1, 0 }) {
        GameWorld game;
        Runtime& runtime = BootReturning(game, music);
        EXPECT_TRUE(game.Shown("MainPanel")) << music;
        EXPECT_EQ(game.Named("Music").Get<AudioSource>()->IsPlaying(), music == 1);
        EXPECT_EQ(runtime.QuietFor(), QuietForever) << music;
    }
}

TEST(QuietMenuTest, ATapWakesTheMenuForEveryFrameOfThePanelSwitchAndItEndsAsAt60FramesASecond)
{
    double took[2] = {};
    for (bool asWindow : { false, true }) {
        GameWorld game;
        Runtime& runtime = BootReturning(game, 1);
        double start = runtime.clock.realTime;
        game.Named("SettingsButton").Get<Button>()->Tap();
        EXPECT_EQ(runtime.QuietFor(), 0);
        auto switched = [&] { return game.Shown("SettingsPanel") && !game.Shown("MainPanel") && runtime.QuietFor() > 0; };
        if (asWindow)
            ASSERT_GT(RunAsWindowUntil(runtime, switched, 5), 0);
        else
            ASSERT_TRUE(game.RunUntil(switched, 5));
        took[asWindow] = runtime.clock.realTime - start;
        EXPECT_EQ(runtime.QuietFor(), QuietForever) << asWindow;
    }
    EXPECT_NEAR(took[1], took[0], Frame);
}

TEST(QuietMenuTest, ASceneChangeLeftAloneArrivesWhenItDoesAt60FramesASecond)
{
    double arrived[2] = {};
    for (bool asWindow : { false, true }) {
        GameWorld game;
        Runtime& runtime = BootReturning(game, 1);
        double start = runtime.clock.realTime;
        GameManager::Instance()->LoadScene(2, false);
        auto done = [&] { return game.SceneChangeDone(2); };
        if (asWindow)
            ASSERT_GT(RunAsWindowUntil(runtime, done, 10), 0);
        else
            ASSERT_TRUE(game.RunUntil(done, 10));
        arrived[asWindow] = runtime.clock.realTime - start;
    }
    EXPECT_NEAR(arrived[1], arrived[0], Frame);
}

}
}
