/*
 * Writes a replay to text, reads it back and checks that nothing is lost, and that a damaged or
 * foreign text is refused with a message naming the fault. The tests share one sample, a won
 * attempt followed by a restarted one. The refusal test edits that sample's text one piece at a
 * time, so each edit is the only thing wrong with the input.
 */
#include "replay/Replay.h"
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace brimoza {
namespace {

// A direction whose bits no decimal text would keep: the least bit of each float is set.
Vec2 OddDirection()
{
    // The change is far too small to matter to the length, which stays about 1 (0.36 + 0.64). That
    // is needed because the reader refuses an aim that is not of unit length.
    return { std::bit_cast<float>(std::bit_cast<std::uint32_t>(0.6f) | 1), std::bit_cast<float>(std::bit_cast<std::uint32_t>(0.8f) | 1) };
}

Replay SpeedRun()
{
    Replay replay { .speedRun = true, .attempts = {} };
    // The steps must stay in order for the reader: the launch on step 80 comes before the end on
    // step 200, and each pause resumes after it starts. The pauses last 30 and 5 steps, which
    // gives the clock 200 - 35 = 165.
    replay.attempts.push_back({ .level = "level01.json", .digest = "0123456789abcdef", .ball = 2, .launch = ReplayLaunch { 80, OddDirection() }, .pauses = { { 10, 40 }, { 90, 95 } }, .end = AttemptEnd::Won, .endStep = 200, .ballState = "fedcba9876543210" });
    // An attempt restarted before the ball was launched may lack both launch and ball state. The
    // same attempt marked as failed is refused for its missing launch.
    replay.attempts.push_back({ .level = "level02.json", .digest = "00000000000000ff", .ball = 2, .launch = {}, .pauses = {}, .end = AttemptEnd::Restarted, .endStep = 30, .ballState = {} });
    return replay;
}

// Changes only the first place where `from` occurs. If it occurs nowhere the test fails here, so a
// change in the written format cannot quietly turn a damaged sample back into a good one.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ReplayTest, ReadsBackWhatItWroteBitForBit)
{
    Replay written = SpeedRun();
    ReplayRead read = ReadReplay(ReplayText(written));
    ASSERT_TRUE(read.replay) << read.refusal;
    ASSERT_EQ(read.replay->attempts.size(), 2u);
    const ReplayAttempt& first = read.replay->attempts[0];
    EXPECT_TRUE(read.replay->speedRun);
    EXPECT_EQ(first.level, "level01.json");
    EXPECT_EQ(first.ball, 2);
    ASSERT_TRUE(first.launch);
    EXPECT_EQ(first.launch->step, 80);
    // Comparing the bits demands the very same float, where a comparison with a tolerance would
    // let a rounded direction through.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(first.launch->direction.x), std::bit_cast<std::uint32_t>(OddDirection().x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(first.launch->direction.y), std::bit_cast<std::uint32_t>(OddDirection().y));
    EXPECT_EQ(first.pauses, written.attempts[0].pauses);
    EXPECT_EQ(first.ballState, "fedcba9876543210");
    EXPECT_EQ(read.replay->attempts[1].end, AttemptEnd::Restarted);
    EXPECT_FALSE(read.replay->attempts[1].launch);
    // Writing the read replay again covers the fields not compared one by one above, such as the
    // digests and end steps.
    EXPECT_EQ(ReplayText(*read.replay), ReplayText(written));
}

// The speed-run clock stands still from each pause to its resume.
TEST(ReplayTest, TheClockLeavesOutThePauses) { EXPECT_EQ(ClockSteps(SpeedRun().attempts[0]), 200 - 30 - 5); }

TEST(ReplayTest, RefusesWhatItCannotPlayBackAndSaysWhy)
{
    const std::string good = ReplayText(SpeedRun());
    const std::string aimX = FloatBits(OddDirection().x);
    // Each text is paired with a piece of the refusal it must bring. An aim x of 3f800000 is the
    // float 1, so with y at 0.8 the length is the square root of 1.64, about 1.28. Launch step 201
    // is just past the end on 200. The last two edits leave every field believable, an aim one bit
    // away and an end step still after the launch, so only the check over the attempts can catch
    // them.
    const std::pair<std::string, std::string> cases[] = {
        { good.substr(0, good.size() / 2), "it is not whole JSON (cut short or damaged): it has a JSON syntax error" },
        { good.substr(0, good.size() - 3), "it is not whole JSON" },
        { "[]", "it is not a Brimoza replay" },
        { Replaced(good, "\"version\": 1", "\"version\": 2"), "it is a replay of format version 2; this game reads version 1" },
        { Replaced(good, "\"physics\": 1", "\"physics\": 7"), "it was recorded with physics version 7" },
        { Replaced(good, "\"0123456789abcdef\"", "\"0123\""), "attempts[0].digest is \"0123\", not 16 lowercase hex digits" },
        { Replaced(good, "\"level01.json\"", "\"../level01.json\""), "attempts[0].level is \"../level01.json\", not a level file's name" },
        { Replaced(good, "\"won\"", "\"tied\""), "attempts[0].end is \"tied\", not won, failed, restarted or left" },
        { Replaced(good, "\"step\":80", "\"step\":201"), "attempts[0].launch.step is 201, after the attempt ended on step 200" },
        { Replaced(good, aimX, "7fc00000"), ", not the bits of two finite floats, 8 hex digits each" },
        { Replaced(good, aimX, "3f800000"), "attempts[0].launch.aim is no direction: its length is 1.28" },
        { Replaced(good, "\"ball\":2", "\"ball\":-1"), "attempts[0].ball is -1, not a whole number from 0 to 63" },
        { Replaced(good, "\"fedcba9876543210\"", "17"), "attempts[0].ballState is 17, not a text" },
        { Replaced(good, "[10,40]", "[50,40]"), "attempts[0].pauses[0] is [50,40]" },
        { Replaced(good, "\"restarted\"", "\"failed\""), "attempts[1].launch is missing" },
        { Replaced(good, "\"speedRun\": true", "\"speedRun\": 1"), "speedRun is 1, not true or false" },
        { Replaced(good, aimX, FloatBits(std::bit_cast<float>(std::bit_cast<std::uint32_t>(OddDirection().x) ^ 2u))),
            "its attempts do not match its check \"" },
        { Replaced(good, "\"step\":200", "\"step\":199"), "the file was changed or damaged since it was written" },
    };
    for (const auto& [text, refusal] : cases) {
        ReplayRead read = ReadReplay(text);
        EXPECT_FALSE(read.replay) << refusal;
        // The piece may stand anywhere in the message, so wording around it can change without
        // breaking the case.
        EXPECT_NE(read.refusal.find(refusal), std::string::npos) << read.refusal;
    }
}

}
}
