// A ball launched inside a box closed by walls bounces there for ever at the speed it was launched
// with: ten minutes of play at every skin's speed, in boxes of four long walls and of a thousand short
// ones that overlap at their ends. Where two walls join, a bounce off both at once used to add speed,
// until the ball flew fast enough to pass through a wall.
#include "core/physics/Body.h"
#include "level/BallController.h"
#include "level/LevelController.h"
#include "progress/DataSaver.h"
#include "scenes/Art.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace brimoza {
namespace {

using testing::LevelWorld;

constexpr float HalfWidth = 4, HalfHeight = 6.8f, Thickness = 0.4f;

// Walls round the four sides in proportion to their lengths, the top and bottom rows running over the
// corners. Walls are at least 0.12 long, so a thousand of them overlap their neighbours.
std::string ClosedBox(int walls)
{
    const float width = 2 * (HalfWidth + Thickness / 2), height = 2 * HalfHeight - Thickness;
    int across = std::max(1, static_cast<int>(std::lround(walls * width / (2 * (width + height)))));
    int down = std::max(1, walls / 2 - across);
    std::ostringstream level;
    level << R"({"aim": [0, -5], "gate": {"at": [0, 7.6], "hits": 99}, "hint": {"degrees": 65}, "walls": [)";
    bool first = true;
    auto row = [&](int count, float fixed, bool horizontal) {
        float length = horizontal ? width : height;
        for (int i = 0; i < count; ++i) {
            float along = -length / 2 + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            float piece = std::max(length / static_cast<float>(count), 0.12f);
            level << (first ? "" : ",") << R"({"at": [)" << (horizontal ? along : fixed) << ", " << (horizontal ? fixed : along)
                  << R"(], "size": [)" << (horizontal ? piece : Thickness) << ", " << (horizontal ? Thickness : piece) << R"(], "hits": 0})";
            first = false;
        }
    };
    row(across, HalfHeight, true);
    row(across, -HalfHeight, true);
    row(down, -HalfWidth, false);
    row(walls - 2 * across - down, HalfWidth, false);
    level << "]}";
    return level.str();
}

struct Box {
    int walls;
    int skin;
};

class ClosedBoxTest : public ::testing::TestWithParam<Box> { };

TEST_P(ClosedBoxTest, TheBallNeverLeavesIt)
{
    const auto [walls, skin] = GetParam();
    LevelWorld game({ ClosedBox(walls) });
    game.Boot();
    DataSaver::PlayerData().CurrentBall(skin);
    game.Play(1);
    game.Launch(25);
    const float launched = art::BallSkinSpeed(skin);
    constexpr int Frames = 10 * 60 * 60;
    const float inside = HalfWidth - Thickness / 2, insideHeight = HalfHeight - Thickness / 2;
    for (int frame = 0; frame < Frames; ++frame) {
        game.runtime->RunFrame(testing::Frame);
        BallController* ball = BallController::Instance();
        ASSERT_TRUE(ball && !LevelController::Instance()->LevelEnded) << "the level ended after " << frame / 60.0 << " s";
        Vec3 at = ball->Owner().WorldPosition();
        ASSERT_TRUE(std::fabs(at.x) < inside && std::fabs(at.y) < insideHeight) << "the ball got out at " << at.x << ", " << at.y << " after " << frame / 60.0 << " s";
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
INSTANTIATE_TEST_SUITE_P(AThousandWalls, ClosedBoxTest, ::testing::ValuesIn(EverySkin(1000)),
    [](const auto& info) { return "Skin" + std::to_string(info.param.skin); });

}
}
