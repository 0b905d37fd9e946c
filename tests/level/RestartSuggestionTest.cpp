// A flight that no longer counts anything: the restart button pulses and says why, until something
// counts again; the level itself goes on.
#include "level/GateController.h"
#include "level/RestartSuggestion.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace brimoza {
namespace {

using testing::LevelWorld;

// A closed box of walls that never break, with the gate outside it: the ball bounces up and down
// for good, and its first bounce opens the gate. A wall of three hits glides slowly into the ball's
// path and is hit long after the flight stopped counting.
const char* g_ballBouncingForGood = R"({"aim": [0, -5], "gate": {"at": [0, 7.6], "hits": 1},
    "walls": [{"at": [0, 6.8], "size": [8.4, 0.4], "hits": 0}, {"at": [0, -6.8], "size": [8.4, 0.4], "hits": 0},
        {"at": [-4, 0], "size": [0.4, 13.2], "hits": 0}, {"at": [4, 0], "size": [0.4, 13.2], "hits": 0},
        {"at": [-3.3, 0], "size": [1, 0.3], "hits": 3, "mover": {"a": [-3.3, 0], "b": [0, 0], "speed": 0.2}}],
    "hint": {"degrees": 90}})";

TEST(RestartSuggestionTest, AFlightThatStopsCountingSuggestsARestartUntilSomethingCounts)
{
    LevelWorld game({ g_ballBouncingForGood });
    game.Play(1);
    Runtime& runtime = *game.runtime;
    Entity& restart = game.Named("RestartButton");
    auto suggested = [&] { return game.Shown("RestartSuggestionText"); };
    game.Launch(90);
    testing::RunSeconds(runtime, RestartSuggestion::QuietFlightSeconds - 1);
    ASSERT_LT(GateController::Instance()->TotalCollisions, 0) << "the gate opened at the first bounce, and the ball bounces on";
    EXPECT_FALSE(suggested());

    ASSERT_TRUE(game.RunUntil(suggested, 3));
    EXPECT_EQ(game.Named("RestartSuggestionText").Get<Label>()->text, "Stuck? Restart");
    float largest = 1;
    for (int frame = 0; frame < 60; ++frame) {
        runtime.RunFrame(testing::Frame);
        largest = std::max(largest, restart.Scale().x);
    }
    EXPECT_GT(largest, 1.1f) << "the restart button pulses";

    Wall& glider = *game.Named("Wall4").Get<Wall>();
    ASSERT_TRUE(game.RunUntil([&] { return glider.TotalCollistions < 3; }, 15)) << "the gliding wall never met the ball";
    runtime.RunFrame(testing::Frame);
    EXPECT_FALSE(suggested()) << "the wall's count took the suggestion away";
    EXPECT_EQ(restart.Scale(), (Vec3 { 1, 1, 1 }));

    // Once the gliding wall is broken the ball bounces for good again: suggested again, never ended.
    ASSERT_TRUE(game.RunUntil(suggested, 20));
    testing::RunSeconds(runtime, 60);
    EXPECT_TRUE(suggested());
    EXPECT_FALSE(LevelController::Instance()->HasOutcome());
    EXPECT_FALSE(game.Sent("Level_Fail", 1));
    EXPECT_FALSE(game.Sent("Level_Win", 1));
}

}
}
