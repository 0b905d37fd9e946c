/*
 * Keeps winning attempts in the store of the running game and looks them up again by level file
 * and digest. The fixture owns a temporary folder and a runtime configured on it, and restarting
 * that runtime shows what outlives a run. Some tests also read or overwrite the stored text
 * directly, to check its form and how a bad value is handled.
 */
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include "replay/WinningShots.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

struct WinningShotsTest : ::testing::Test {
    // Declared before the runtime so that it is destroyed after it: the folder must outlast
    // whatever runs on it.
    testing::TempFolder folder;
    std::optional<Runtime> runtime { std::in_place, testing::ConfigFor(folder.Path()) };

    void Restart()
    {
        // The old runtime is gone before the next is configured, so two never share the folder.
        runtime.reset();
        runtime.emplace(testing::ConfigFor(folder.Path()));
    }
};

ReplayAttempt Won(const std::string& level, int launchStep, const std::string& digest = "0123456789abcdef")
{
    // The win comes 50 steps after the launch, so any launch step from 0 up gives an attempt in
    // valid order. The tests use that step to tell two wins of a level apart.
    return { .level = level, .digest = digest, .ball = 3, .launch = ReplayLaunch { launchStep, { 0.6f, 0.8f } }, .pauses = {}, .end = AttemptEnd::Won, .endStep = launchStep + 50, .ballState = "fedcba9876543210" };
}

std::string LevelFile(std::size_t n) { return "level" + std::to_string(100 + n) + ".json"; }

TEST_F(WinningShotsTest, TheNewestWinOfALevelIsKeptAcrossRunsAndOnlyForItsFileAsItIs)
{
    WinningShots::Keep(Won("level02.json", 80));
    WinningShots::Keep(Won("level05.json", 40));
    // A second win of level02.json replaces the one launched on step 80. After three wins the
    // store therefore holds two attempts, and the lookup gives step 95.
    WinningShots::Keep(Won("level02.json", 95));
    Restart();
    std::optional<ReplayAttempt> shot = WinningShots::Of("level02.json", "0123456789abcdef");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->launch->step, 95);
    EXPECT_EQ(shot->ball, 3);
    EXPECT_TRUE(WinningShots::Of("level05.json", "0123456789abcdef"));
    // The level's file changed since: its shot may not fly the same, so there is none to watch.
    EXPECT_FALSE(WinningShots::Of("level02.json", "0123456789abcdee"));
    EXPECT_FALSE(WinningShots::Of("level03.json", "0123456789abcdef"));
    // The stored value is a replay file with one attempt a level.
    ReplayRead stored = ReadReplay(runtime->Store().GetString(WinningShotsKey));
    ASSERT_TRUE(stored.replay) << stored.refusal;
    EXPECT_EQ(stored.replay->attempts.size(), 2u);
}

TEST_F(WinningShotsTest, TheStoreHoldsAtMostOneShotALevelOfAFullBuildTheOldestGivingWay)
{
    // Five levels more than the store holds, each won once. Numbers 0 to 4 are the oldest and give
    // way, so 4 is the last one lost and 5 the first one kept.
    for (std::size_t n = 0; n < MostWinningShots + 5; ++n)
        WinningShots::Keep(Won(LevelFile(n), 60));
    ReplayRead stored = ReadReplay(runtime->Store().GetString(WinningShotsKey));
    ASSERT_TRUE(stored.replay) << stored.refusal;
    EXPECT_EQ(stored.replay->attempts.size(), MostWinningShots);
    EXPECT_FALSE(WinningShots::Of(LevelFile(4), "0123456789abcdef"));
    EXPECT_TRUE(WinningShots::Of(LevelFile(5), "0123456789abcdef"));
    EXPECT_TRUE(WinningShots::Of(LevelFile(MostWinningShots + 4), "0123456789abcdef"));
}

TEST_F(WinningShotsTest, AStoredValueThatDoesNotReadOffersNothingSaysSoAndGivesWayToTheNextWin)
{
    for (const char* stored : { "{\"replay\": \"brimoza\", \"version\": 1", "not json", "" }) {
        runtime->Store().SetString(WinningShotsKey, stored);
        EXPECT_FALSE(WinningShots::Of("level02.json", "0123456789abcdef")) << stored;
        const auto& lines = runtime->Log().Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("The stored winning shots are not read"), std::string::npos) << stored;
    }
    // The last unreadable value is still in the store here, so keeping a win has to replace it
    // instead of failing on it.
    WinningShots::Keep(Won("level02.json", 80));
    EXPECT_TRUE(WinningShots::Of("level02.json", "0123456789abcdef"));
}

}
}
