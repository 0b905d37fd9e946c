#include "app/LevelCheck.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWith;

TEST(LevelCheckTest, AFlightThatSentAFailureFailedEvenAfterAWin)
{
    using Outcome = HintFlight::Outcome;
    struct Case {
        bool won;
        bool failed;
        Outcome outcome;
    };
    for (const Case& test : { Case { true, false, Outcome::Won }, Case { false, true, Outcome::Failed }, Case { true, true, Outcome::Failed },
             Case { false, false, Outcome::Undecided } })
        EXPECT_EQ(OutcomeOf(test.won, test.failed), test.outcome) << test.won << " " << test.failed;
}

// The gate sits just under a killer wall: the flight goes on past the win, and the win holds.
TEST(LevelCheckTest, AHintIntoAGateUnderAKillerWinsAndOneIntoTheKillerFails)
{
    const std::string killerOverGate = R"({"at": [0, 5.55], "size": [3, 0.4], "killer": true})";
    testing::LevelWorld build({ LevelWith(killerOverGate, 0), LevelWith(R"({"at": [0, 0], "size": [3, 0.4], "killer": true})", 0) });
    EXPECT_EQ(FlyAlongHint(build.assets.Path(), 1, 90).outcome, HintFlight::Outcome::Won);
    EXPECT_EQ(FlyAlongHint(build.assets.Path(), 2, 90).outcome, HintFlight::Outcome::Failed);
}

}
}
