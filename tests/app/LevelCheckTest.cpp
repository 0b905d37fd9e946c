/*
 * Checks how the result of a flight is decided, first through OutcomeOf on its own and then by
 * flying hints through small levels built for the test.
 */
#include "app/LevelFlight.h"
#include "level/LevelFile.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWith;

TEST(LevelCheckTest, AFlightThatSentAFailureFailedEvenAfterAWin)
{
    using Outcome = Flight::Outcome;
    struct Case {
        bool won;
        bool failed;
        Outcome outcome;
    };
    // Covers all four combinations; a failure outweighs a win, and neither one leaves the flight
    // undecided.
    for (const Case& test : { Case { true, false, Outcome::Won }, Case { false, true, Outcome::Failed }, Case { true, true, Outcome::Failed },
             Case { false, false, Outcome::Undecided } })
        EXPECT_EQ(OutcomeOf(test.won, test.failed), test.outcome) << test.won << " " << test.failed;
}

// The gate sits just under a killer wall: the flight goes on past the win, and the win holds.
TEST(LevelCheckTest, AHintIntoAGateUnderAKillerWinsAndOneIntoTheKillerFails)
{
    const std::string killerOverGate = R"({"at": [0, 5.55], "size": [3, 0.4], "killer": true})";
    // The list order gives the level numbers used below. Both hints go at 90 degrees, so only the
    // killer's place makes the outcomes differ.
    testing::LevelWorld build({ LevelWith(killerOverGate, 0), LevelWith(R"({"at": [0, 0], "size": [3, 0.4], "killer": true})", 0) });
    LevelFlyer flyer(build.assets.Path(), LevelFiles(build.assets.Path()));
    EXPECT_EQ(flyer.Fly({ .level = 1, .degrees = 90 }).outcome, Flight::Outcome::Won);
    EXPECT_EQ(flyer.Fly({ .level = 2, .degrees = 90 }).outcome, Flight::Outcome::Failed);
}

}
}
