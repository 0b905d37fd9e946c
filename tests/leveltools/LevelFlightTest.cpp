#include "level/LevelFile.h"
#include "leveltools/LevelFlight.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWith;

// A lid 4.6 units over the aim: a ball launched within the first second meets it while the ball's
// opening animation plays.
const std::string UnderALid = LevelWith(R"({"at": [0, -1.15], "size": [9, 0.4], "hits": 0}, {"at": [-4.1, 0], "size": [0.4, 16], "hits": 0})", 3);

TEST(LevelFlightTest, TheSameAngleFliesTheSamePathWhenEverItIsLaunched)
{
    testing::LevelWorld build({ UnderALid });
    LevelFlyer flyer(build.assets.Path(), LevelFiles(build.assets.Path()));
    Flight first = flyer.Fly({ .level = 1, .degrees = 100, .launchAt = 0.1, .recordPath = true });
    ASSERT_GE(first.bounces, 1);
    for (double launchAt : { 0.6, 2.0 }) {
        Flight later = flyer.Fly({ .level = 1, .degrees = 100, .launchAt = launchAt, .recordPath = true });
        EXPECT_EQ(later.path, first.path) << "launched at " << launchAt << " s";
        EXPECT_EQ(later.bounces, first.bounces);
        EXPECT_EQ(later.outcome, first.outcome);
    }
}

// Ball 5 is the fastest skin: straight into a gate that is open from the start, it is there sooner.
TEST(LevelFlightTest, AChosenBallFliesAtItsOwnSpeed)
{
    testing::LevelWorld build({ LevelWith("", 0) });
    LevelFlyer flyer(build.assets.Path(), LevelFiles(build.assets.Path()));
    Flight first = flyer.Fly({ .level = 1, .degrees = 90 });
    Flight fastest = flyer.Fly({ .level = 1, .degrees = 90, .ball = 5 });
    EXPECT_EQ(first.outcome, Flight::Outcome::Won);
    EXPECT_EQ(fastest.outcome, Flight::Outcome::Won);
    EXPECT_LT(fastest.seconds, first.seconds * 0.9);
}

// One game flies flight after flight; each must be the flight a game booted for it alone would fly.
// Every shipped level's hint is flown twice among the others (wins, breaks, killers, trigger walls
// and movers leave their marks on the game), with the fastest ball and a late launch as well. Between
// the two rounds come launches off the hints: aims that press the restart button (level 48 high on
// the screen, level 39), each followed by a flight in another level, and misses, bounces and late
// launches among moving walls, breaking walls and doors.
TEST(LevelFlightTest, AGameThatFlewOtherLevelsFliesEachExactlyAsAFreshGame)
{
    std::vector<std::filesystem::path> files = LevelFiles(BRIMOZA_ASSET_DIR);
    const FlightPlan offTheHints[] = {
        { .level = 48, .degrees = 139.6f },
        { .level = 6, .degrees = 20 },   // a door
        { .level = 48, .degrees = 139.6f },
        { .level = 48, .degrees = 135 },
        { .level = 39, .degrees = 130 },
        { .level = 8, .degrees = 250, .launchAt = 1.3 },   // a mover
        { .level = 48, .degrees = 300 },                   // a mirror that breaks
        { .level = 46, .degrees = 75, .launchAt = 2.1 },   // two movers
        { .level = 36, .degrees = 200 },                   // doors and breaking walls
        { .level = 62, .degrees = 10, .launchAt = 0.5 },   // three movers
    };
    std::vector<FlightPlan> plans;
    for (int round = 0; round < 2; ++round) {
        for (int level = 1; level <= static_cast<int>(files.size()); ++level) {
            HintDesign hint = ReadLevelFile(files[static_cast<std::size_t>(level - 1)]).level->hint;
            plans.push_back({ .level = level, .degrees = hint.degrees, .launchAt = hint.launchAt + 0.7 * round, .ball = round * 5, .recordPath = true });
        }
        if (round == 0)
            for (FlightPlan plan : offTheHints) {
                plan.recordPath = true;
                plans.push_back(plan);
            }
    }
    std::vector<Flight> reused;
    {
        LevelFlyer oneGame(BRIMOZA_ASSET_DIR, files);
        for (const FlightPlan& plan : plans)
            reused.push_back(oneGame.Fly(plan));
    }
    for (std::size_t i = 0; i < plans.size(); ++i) {
        Flight fresh = LevelFlyer(BRIMOZA_ASSET_DIR, files).Fly(plans[i]);
        SCOPED_TRACE("level " + std::to_string(plans[i].level) + ", flight " + std::to_string(i));
        EXPECT_EQ(reused[i].outcome, fresh.outcome);
        EXPECT_EQ(reused[i].bounces, fresh.bounces);
        EXPECT_EQ(reused[i].seconds, fresh.seconds);
        EXPECT_EQ(reused[i].path, fresh.path);
    }
}

}
}
