// How long the game may go without a frame when no input comes: the windowed loop sleeps that long.
// Each case is driven as the window drives a still game: one frame as long as the runtime said it
// could wait (a frame of 1/60 s when it could not), then the question again.
#include "core/Animator.h"
#include "core/Entity.h"
#include "core/Routine.h"
#include "core/Runtime.h"
#include "core/audio/AudioSource.h"
#include "core/render/ParticleEffect.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::Frame;
using testing::RunFrames;

struct Waiter : Component {
    bool resumed { false };
    Routine WaitThenNote(Wait wait)
    {
        co_await std::move(wait);
        resumed = true;
    }
};

// A kind of component that steps every frame and says nothing about it.
struct Ticker : Component {
    int frames { 0 };
    void OnFrame() override { ++frames; }
};

struct QuietTest : ::testing::Test {
    Runtime runtime { testing::InMemoryConfig() };

    // One frame as long as the window would sleep, or of 1/60 s when it may not.
    double SleepAsTold()
    {
        double quiet = runtime.QuietFor();
        double slept = quiet > 0 ? quiet : Frame;
        runtime.RunFrame(slept);
        return slept;
    }
};

TEST_F(QuietTest, AStillGameWaitsForInputAndAnythingThatStepsUnheardKeepsItAwake)
{
    Entity& still = runtime.Create("still");
    still.Add<Animator>();
    RunFrames(runtime, 2);
    EXPECT_EQ(runtime.QuietFor(), QuietForever);

    Entity& ticking = runtime.Create("ticking");
    Ticker& ticker = ticking.Add<Ticker>();
    EXPECT_EQ(runtime.QuietFor(), 0) << "a component added waits for its first frame";
    RunFrames(runtime, 2);
    EXPECT_EQ(runtime.QuietFor(), 0) << "a frame hook that cannot say it has nothing to do";
    EXPECT_GT(ticker.frames, 0);
    ticking.Hide();
    RunFrames(runtime, 1);
    EXPECT_EQ(runtime.QuietFor(), QuietForever) << "a hidden object takes no steps";

    runtime.Post([] {});
    EXPECT_EQ(runtime.QuietFor(), 0) << "a posted event";
    RunFrames(runtime, 1);
    EXPECT_EQ(runtime.QuietFor(), QuietForever);
}

TEST(QuietWaitTest, TimedWaitsAreSleptUntilTheyEndAndWaitsOnFramesOrConditionsAreNot)
{
    struct Case {
        const char* name;
        Wait wait;
        float timeScale;
        double endsAfter;   // real seconds; none: never by itself; 0: a frame at a time
    };
    Case cases[] = {
        { "real time", RealSeconds(0.5), 1, 0.5 },
        { "real time, game stopped", RealSeconds(0.5), 0, 0.5 },
        { "game time", GameSeconds(0.5), 1, 0.5 },
        { "game time at half speed", GameSeconds(0.5), 0.5f, 1.0 },
        { "a long wait in game time", GameSeconds(3), 1, 3.0 },
        { "game time stopped", GameSeconds(0.5), 0, QuietForever },
        { "the next frame", NextFrame(), 1, 0 },
        { "a condition", Until([] { return false; }), 1, 0 },
    };
    for (Case& test : cases) {
        Runtime fresh { testing::InMemoryConfig() };
        fresh.clock.timeScale = test.timeScale;
        Waiter& waiter = fresh.Create("waiter").Add<Waiter>();
        RunFrames(fresh, 1);
        double start = fresh.clock.realTime;
        bool inGameTime = test.wait.kind == Wait::Kind::GameTime;
        waiter.StartRoutine(waiter.WaitThenNote(std::move(test.wait)));
        if (test.endsAfter == QuietForever) {
            EXPECT_EQ(fresh.QuietFor(), QuietForever) << test.name;
            continue;
        }
        if (test.endsAfter == 0) {
            EXPECT_EQ(fresh.QuietFor(), 0) << test.name;
            continue;
        }
        int frames = 0;
        while (!waiter.resumed && frames < 100) {
            double quiet = fresh.QuietFor();
            ASSERT_GT(quiet, 0) << test.name;
            // A frame moves game time on by at most the longest frame: a longer sleep would lose
            // some of the wait.
            if (inGameTime) {
                EXPECT_LT(quiet, Clock::LongestFrame) << test.name;
            }
            fresh.RunFrame(quiet);
            ++frames;
        }
        EXPECT_TRUE(waiter.resumed) << test.name;
        EXPECT_NEAR(fresh.clock.realTime - start, test.endsAfter, 1e-6) << test.name << ": woke late or early";
        if (inGameTime) {
            EXPECT_NEAR(fresh.clock.gameTime, fresh.clock.realTime * test.timeScale, 1e-6) << test.name << ": game time lost";
        }
        EXPECT_EQ(fresh.QuietFor(), QuietForever) << test.name;
    }
}

TEST_F(QuietTest, AScheduledCallWakesTheGameInTimeAndTheEarliestWaitDecides)
{
    Waiter& waiter = runtime.Create("waiter").Add<Waiter>();
    RunFrames(runtime, 1);
    bool called = false;
    waiter.Schedule(0.2, [&] { called = true; });
    waiter.StartRoutine(waiter.WaitThenNote(RealSeconds(5)));
    EXPECT_NEAR(runtime.QuietFor(), 0.2, 1e-6);
    SleepAsTold();
    EXPECT_TRUE(called);
    EXPECT_FALSE(waiter.resumed);
    EXPECT_NEAR(runtime.QuietFor(), 4.8, 1e-6);
}

TEST_F(QuietTest, AnAnimatorKeepsTheGameAwakeWhileItsClipMovesAndPutsBackWhatWasMovedAfter)
{
    Entity& panel = runtime.Create("panel");
    Animator& animator = panel.Add<Animator>();
    Clip slide;
    slide.duration = 0.3;
    slide.offsetX = Clip::Between(0, 100);
    animator.clips["Slide"] = slide;
    RunFrames(runtime, 1);
    animator.Fire("Slide");
    int awake = 0;
    while (runtime.QuietFor() == 0 && awake < 100) {
        SleepAsTold();
        ++awake;
    }
    EXPECT_NEAR(awake * Frame, slide.duration, Frame) << "every frame of the clip ran";
    EXPECT_FLOAT_EQ(panel.Position().x, 100);
    EXPECT_EQ(runtime.QuietFor(), QuietForever);

    // Moved by something else, the object is put back where the clip left it at the next frame.
    panel.SetPosition({ 40, 0, 0 });
    EXPECT_EQ(runtime.QuietFor(), 0);
    SleepAsTold();
    EXPECT_FLOAT_EQ(panel.Position().x, 100);
    EXPECT_EQ(runtime.QuietFor(), QuietForever);

    Clip spin;
    spin.loops = true;
    spin.rotation = Clip::Between(0, 360);
    animator.clips["Spin"] = spin;
    animator.Fire("Spin");
    RunFrames(runtime, 120);
    EXPECT_EQ(runtime.QuietFor(), 0) << "a looping clip never rests";
    animator.usesRealTime = false;
    runtime.clock.timeScale = 0;
    RunFrames(runtime, 1);
    EXPECT_EQ(runtime.QuietFor(), QuietForever) << "a clip in game time stands still with it";
}

TEST_F(QuietTest, ParticlesKeepTheGameAwakeUntilTheLastHasGoneOrGameTimeStops)
{
    ParticleEffect& burst = runtime.Create("burst").Add<ParticleEffect>();
    RunFrames(runtime, 1);
    burst.Play();
    EXPECT_EQ(runtime.QuietFor(), 0);
    runtime.clock.timeScale = 0;
    EXPECT_EQ(runtime.QuietFor(), QuietForever);
    runtime.clock.timeScale = 1;
    int awake = 0;
    while (runtime.QuietFor() == 0 && awake < 600) {
        SleepAsTold();
        ++awake;
    }
    EXPECT_TRUE(burst.Particles().empty());
    EXPECT_GE(awake * Frame, burst.lifeMin);
    EXPECT_EQ(runtime.QuietFor(), QuietForever);
}

TEST_F(QuietTest, ASoundPlaysOnInSleepAndAVolumeChangeIsTakenUpAtTheNextFrame)
{
    AudioSource& music = runtime.Create("music").Add<AudioSource>();
    music.clip = "music";
    music.loops = true;
    RunFrames(runtime, 1);
    music.Play();
    EXPECT_EQ(runtime.QuietFor(), QuietForever);
    music.volume = 0.5f;
    EXPECT_EQ(runtime.QuietFor(), 0);
    SleepAsTold();
    EXPECT_EQ(runtime.QuietFor(), QuietForever);
    EXPECT_TRUE(music.IsPlaying());
}

}
}
