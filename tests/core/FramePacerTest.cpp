#include "core/platform/FramePacer.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using namespace std::chrono_literals;
constexpr std::chrono::nanoseconds Sixtieth = std::chrono::nanoseconds(1s) / 60;

// Frames whose work takes from 1 to 15 ms, each starting when the last one said it was due.
TEST(FramePacer, KeepsSixtyFramesASecondWhateverEachFrameTakes)
{
    FramePacer pacer;
    FramePacer::Time start {}, now = start;
    int frames = 0;
    while (now < start + 10s) {
        now += 1ms + 1ms * (frames * 7 % 15);
        now = pacer.Next(now, Sixtieth);
        ++frames;
    }
    EXPECT_EQ(frames, 600);
}

TEST(FramePacer, MakesUpALateFrameAndStartsAfreshAfterAStall)
{
    FramePacer pacer;
    FramePacer::Time start {};
    FramePacer::Time due = pacer.Next(start, Sixtieth);
    EXPECT_EQ(due, start + Sixtieth);
    // Late by half a frame: the next frame keeps to the schedule.
    EXPECT_EQ(pacer.Next(due + Sixtieth / 2, Sixtieth), start + 2 * Sixtieth);
    // Three frames late: due a frame from now, not at once for each frame missed.
    FramePacer::Time stalled = start + 5 * Sixtieth;
    EXPECT_EQ(pacer.Next(stalled, Sixtieth), stalled + Sixtieth);
    // No frame rate: at once.
    EXPECT_EQ(pacer.Next(stalled + 1ms, 0ns), stalled + 1ms);
}

}
}
