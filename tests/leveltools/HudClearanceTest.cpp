#include "leveltools/HudClearance.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

// The default gate and launcher, far from the top bar, with one wall.
LevelDesign WithWall(Vec2 at, Vec2 size, float rotation = 0, std::optional<MoverDesign> mover = std::nullopt)
{
    LevelDesign level;
    WallDesign wall;
    wall.at = at;
    wall.size = size;
    wall.rotation = rotation;
    wall.mover = mover;
    level.walls.push_back(wall);
    return level;
}

std::string Described(const LevelDesign& level)
{
    std::vector<LevelProblem> problems = HudOverlaps(level);
    return problems.empty() ? std::string("(none)") : DescribeProblems("level.json", problems);
}

// The clock's backing ends 137 px down the screen, y = 8 - 137 / 60 = 5.7167; the title's and the
// buttons' 100 px down, y = 6.3333; the hints count 101 px down, y = 6.3167.
TEST(HudClearanceTest, WallsGatesAndLaunchersUnderTheTopBarAreProblems)
{
    LevelDesign gateUnderHints;
    gateUnderHints.gate = { 3.5f, 6.8f };
    LevelDesign gateBelowHints;
    gateBelowHints.gate = { 3.5f, 5.7f };
    LevelDesign aimUnderPause;
    aimUnderPause.aim = { -3.5f, 6.5f };
    LevelDesign aimBesidePause;
    aimBesidePause.aim = { -4.49f, 6.5f };   // the button starts 16 px in: x = -4.2333
    const std::pair<LevelDesign, std::string> cases[] = {
        { WithWall({ -1.2f, 5.6f }, { 0.8f, 0.3f }),
            "level.json: walls[0].at lies under the speed-run clock at the top of the screen" },
        { WithWall({ -1.2f, 5.55f }, { 0.8f, 0.3f }), "(none)" },
        // Turned a right angle, the same wall stands 0.8 high and reaches under the clock.
        { WithWall({ -1.2f, 5.35f }, { 0.8f, 0.3f }, 90),
            "level.json: walls[0].at lies under the speed-run clock at the top of the screen" },
        // A square turned half a right angle below the clock's lower right corner (the left one has
        // the restart suggestion beside it): the box around it overlaps the clock, the square itself
        // stays 0.02 clear along the diagonal.
        { WithWall({ 1.8167f + 0.1968f, 5.7167f - 0.1968f }, { 0.5f, 0.5f }, 45), "(none)" },
        { WithWall({ -2, 3 }, { 0.3f, 0.3f }, 0, MoverDesign { .a = { -2, 2 }, .b = { -2, 7 } }),
            "level.json: walls[0].mover glides under the restart button at the top of the screen" },
        // Starting above the title, it passes under it on its way down to `a`.
        { WithWall({ 0, 7.8f }, { 0.3f, 0.3f }, 0, MoverDesign { .a = { 0, 4 }, .b = { 1, 4 } }),
            "level.json: walls[0].mover glides under the level title at the top of the screen" },
        { WithWall({ 2, 4 }, { 0.3f, 0.3f }, 0, MoverDesign { .a = { 0, 4 }, .b = { 0, 5.6f } }),
            "level.json: walls[0].mover glides under the speed-run clock at the top of the screen" },
        { WithWall({ 2, 4 }, { 0.3f, 0.3f }, 0, MoverDesign { .a = { 0, 4 }, .b = { 0, 5.5f } }), "(none)" },
        // Gliding on a slant that passes below the clock's lower right corner, 0.3 clear along the
        // diagonal: the box around the glide overlaps the clock.
        { WithWall({ 2.8333f, 6 }, { 0.3f, 0.3f }, 0, MoverDesign { .a = { 2.8333f, 6 }, .b = { 1.2333f, 4.4f } }), "(none)" },
        { WithWall({ -2, 5.9f }, { 0.3f, 0.3f }), "level.json: walls[0].at lies under the restart suggestion at the top of the screen" },
        { gateUnderHints, "level.json: gate.at lies under the hints button at the top of the screen" },
        { gateBelowHints, "(none)" },
        { aimUnderPause, "level.json: aim lies under the pause button at the top of the screen" },
        { aimBesidePause, "(none)" },
    };
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(Described(level), expected) << (level.walls.empty() ? "" : "wall at " + std::to_string(level.walls[0].at.x) + ", " + std::to_string(level.walls[0].at.y));
}

TEST(HudClearanceTest, TheTopBarReachesLowestUnderTheClock)
{
    float lowest = 8;
    for (const HudArea& hud : HudAreas())
        lowest = std::min(lowest, hud.area.min.y);
    EXPECT_NEAR(lowest, 8 - 137.0f / 60, 1e-4f);
}

}
}
