/*
 * Checks how a component's coroutines and timed calls advance when a test runtime is driven by
 * hand, one frame at a time. A small component records a word on starting and after each wait, so
 * the length of its record shows how far the coroutine came in a known number of frames. Later
 * tests hide or destroy the owner in the middle of a wait.
 */
#include "core/Component.h"
#include "core/Entity.h"
#include "core/RoutineScheduler.h"
#include "core/Runtime.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::RunFrames;

struct Stepper : Component {
    std::vector<std::string> steps;
    Routine Steps(Wait first, Wait second)
    {
        steps.push_back("start");
        co_await std::move(first);
        steps.push_back("one");
        co_await std::move(second);
        steps.push_back("two");
    }
};

struct RoutineTest : ::testing::Test {
    Runtime runtime { testing::InMemoryConfig() };
    // Declared after runtime because members are initialised in that order and this one creates
    // its entity there.
    Stepper& owner = runtime.Create("owner").Add<Stepper>();

    // The frame on which the routine reached its second step, counting from 1.
    int FramesUntil(std::size_t stepCount, int limit = 600)
    {
        // The frame runs before the check, so a step that is already there gives 1, not 0.
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.RunFrame(testing::Frame);
            if (owner.steps.size() >= stepCount)
                return frame;
        }
        return -1;
    }
};

TEST_F(RoutineTest, ARoutineRunsAtOnceUpToItsFirstWait)
{
    owner.StartRoutine(owner.Steps(NextFrame(), NextFrame()));
    EXPECT_EQ(owner.steps, std::vector<std::string> { "start" });
    RunFrames(runtime, 2);
    EXPECT_EQ(owner.steps, (std::vector<std::string> { "start", "one", "two" }));
}

TEST_F(RoutineTest, WaitsEndOnTheFrameTheirTimeIsReached)
{
    struct Case {
        const char* name;
        Wait wait;
        float timeScale;
        int frame;
    };
    // Frames last 1/60 s, so 0.5 s takes 30 of them, or 60 at half speed; -1 means the step did
    // not come within the 120 frames allowed.
    Case cases[] = {
        { "real time at scale 1", RealSeconds(0.5), 1, 30 },
        { "real time is not slowed by a scale of 0", RealSeconds(0.5), 0, 30 },
        { "game time at scale 1", GameSeconds(0.5), 1, 30 },
        { "game time at half speed", GameSeconds(0.5), 0.5f, 60 },
        { "game time stands still at scale 0", GameSeconds(0.5), 0, -1 },
    };
    for (Case& test : cases) {
        owner.steps.clear();
        runtime.clock.timeScale = test.timeScale;
        RoutineId id = owner.StartRoutine(owner.Steps(test.wait, NextFrame()));
        EXPECT_EQ(FramesUntil(2, 120), test.frame) << test.name;
        // The routine still waits for its last step. Left running, it would add "two" beside the
        // next case's "start" and make that case report frame 1.
        owner.StopRoutine(id);
    }
}

TEST_F(RoutineTest, ConditionWaitsAreTestedOnceAFrame)
{
    bool open = false;
    int tests = 0;
    owner.StartRoutine(owner.Steps(Until([&] {
        ++tests;
        return open;
    }),
        While([&] { return open; })));
    // Starting the routine does not test the condition, or three frames would give four tests.
    RunFrames(runtime, 3);
    EXPECT_EQ(tests, 3);
    open = true;
    RunFrames(runtime, 1);
    EXPECT_EQ(owner.steps.size(), 2u);
    open = false;
    RunFrames(runtime, 1);
    EXPECT_EQ(owner.steps.size(), 3u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerAndStopWhenItIsHidden)
{
    RoutineId id = owner.StartRoutine(owner.Steps(NextFrame(), NextFrame()));
    // Hiding ends the routine for good instead of pausing it, so its id no longer counts as
    // running.
    owner.Owner().Hide();
    RunFrames(runtime, 3);
    EXPECT_EQ(owner.steps, std::vector<std::string> { "start" });
    EXPECT_FALSE(owner.IsRoutineRunning(id));

    owner.Owner().Show();
    owner.StartRoutine(owner.Steps(NextFrame(), NextFrame()));
    runtime.Destroy(owner.Owner());
    RunFrames(runtime, 3);
    EXPECT_EQ(runtime.routines.Count(), 0u);
}

TEST_F(RoutineTest, ScheduledCallsWaitOnWhileHiddenAndAreCancelledAllAtOnce)
{
    int calls = 0;
    owner.Schedule(0.1, [&] { ++calls; });
    owner.Owner().Hide();
    // 0.1 s is 6 frames, so the call falls due within these 7 although its owner is hidden.
    RunFrames(runtime, 7);
    EXPECT_EQ(calls, 1);

    owner.Schedule(0.1, [&] { ++calls; });
    owner.Schedule(0.2, [&] { ++calls; });
    owner.CancelScheduled();
    RunFrames(runtime, 20);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnOwner)
{
    struct SelfDestructing : Component {
        bool after { false };
        Routine Run()
        {
            co_await NextFrame();
            World().Destroy(Owner());
            // Destruction waits for the end of the frame, so the component can still be written
            // here; it is the next wait that must not resume.
            after = true;
            co_await NextFrame();
            ADD_FAILURE() << "resumed after its owner was destroyed";
        }
    };
    auto& doomed = runtime.Create("doomed").Add<SelfDestructing>();
    Handle<SelfDestructing> handle = HandleTo(doomed);
    doomed.StartRoutine(doomed.Run());
    RunFrames(runtime, 3);
    EXPECT_FALSE(handle);
}

}
}
