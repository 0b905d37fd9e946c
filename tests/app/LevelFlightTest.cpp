#include "app/LevelFlight.h"
#include "level/LevelFile.h"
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

}
}
