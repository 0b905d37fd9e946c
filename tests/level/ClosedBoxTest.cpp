// A ball launched inside a box closed by walls bounces there for ever at the speed it was launched
// with: ten minutes of play at every skin's speed, in boxes of four long walls and of a hundred short
// ones that meet end to end. Where two walls join, a bounce off both at once used to add speed (within
// seconds here), until the ball flew fast enough to pass through a wall.
#include "core/Entity.h"
#include "core/physics/Body.h"
#include "level/BallController.h"
#include "level/LevelController.h"
#include "progress/DataSaver.h"
#include "scenes/Art.h"
#include "support/ClosedBox.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>
#include <cmath>

namespace brimoza {
namespace {

using testing::ClosedBoxLevel;
using testing::ClosedBoxShape;
using testing::LevelWorld;

struct Box {
    int walls;
    int skin;
};

void PrintTo(const Box& box, std::ostream* out) { *out << "skin " << box.skin << " in " << box.walls << " walls"; }

class ClosedBoxTest : public ::testing::TestWithParam<Box> { };

TEST_P(ClosedBoxTest, TheBallNeverLeavesIt)
{
    const auto [walls, skin] = GetParam();
    LevelWorld game({ ClosedBoxLevel(walls) });
    game.Boot();
    DataSaver::PlayerData().CurrentBall(skin);
    game.Play(1);
    game.Launch(25);
    const float launched = art::BallSkinSpeed(skin);
    constexpr int Frames = 10 * 60 * 60;
    for (int frame = 0; frame < Frames; ++frame) {
        game.runtime->RunFrame(testing::Frame);
        BallController* ball = BallController::Instance();
        ASSERT_TRUE(ball && !LevelController::Instance()->LevelEnded) << "the level ended after " << frame / 60.0 << " s";
        Vec3 at = ball->Owner().WorldPosition();
        ASSERT_TRUE(std::fabs(at.x) < ClosedBoxShape::InsideHalfWidth && std::fabs(at.y) < ClosedBoxShape::InsideHalfHeight) << "the ball got out at " << at.x << ", " << at.y << " after " << frame / 60.0 << " s";
        if (frame > 60) {
            ASSERT_NEAR(ball->Owner().Get<Body>()->Velocity().Length(), launched, launched * 0.01f) << "after " << frame / 60.0 << " s";
        }
    }
}

std::vector<Box> EverySkin(int walls)
{
    std::vector<Box> boxes;
    for (int skin = 0; skin < art::BallSkinCount; ++skin)
        boxes.push_back({ walls, skin });
    return boxes;
}

INSTANTIATE_TEST_SUITE_P(FourWalls, ClosedBoxTest, ::testing::ValuesIn(EverySkin(4)),
    [](const auto& info) { return "Skin" + std::to_string(info.param.skin); });
INSTANTIATE_TEST_SUITE_P(AHundredWalls, ClosedBoxTest, ::testing::ValuesIn(EverySkin(100)),
    [](const auto& info) { return "Skin" + std::to_string(info.param.skin); });

}
}
