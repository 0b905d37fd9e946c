/*
 * Checks the search for winning launch angles, from the grouping of wins into windows up to the
 * printed reports. The first tests feed hand-made win flags and one hand-made window to the angle
 * arithmetic. Most of the others use the SolvedLevels fixture, which builds four small levels and
 * has them solved by number, through Solve where the test reads the result and through RunSolve
 * where it reads the exit code and the text. The expected flight counts follow from the angle
 * step: 360 divided by the step, times the number of launch moments.
 */
#include "leveltools/Solver.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brimoza {
namespace {

using testing::LevelWith;

// Flag i stands for the launch angle i times the step, so `count` times the step should make a
// full circle. Each index must be below `count`, because the vector's operator[] does not check
// it.
std::vector<bool> WinsAt(std::size_t count, std::initializer_list<std::size_t> winning)
{
    std::vector<bool> wins(count, false);
    for (std::size_t i : winning)
        wins[i] = true;
    return wins;
}

TEST(SolverTest, WinningAnglesNextToEachOtherMakeOneWindowAlsoAcrossZero)
{
    struct Case {
        const char* what;
        std::vector<bool> wins;
        std::vector<std::array<float, 3>> windows;   // from, to, width
    };
    // Eight flags with a step of 45 cover the circle, so index 3 is 135 degrees. The width counts
    // the winning steps and is not `to` minus `from`: indices 5 and 6 run from 225 to 270 but are
    // 2 * 45 = 90 wide. Indices 7, 0 and 1 join across zero as 315 to 45, width 135. When all win
    // there is no gap to start after, and the window begins at 0.
    const Case cases[] = {
        { "none", WinsAt(8, {}), {} },
        { "one angle is one step wide", WinsAt(8, { 3 }), { { 135, 135, 45 } } },
        { "two apart, sorted by their start", WinsAt(8, { 5, 6, 1 }), { { 45, 45, 45 }, { 225, 270, 90 } } },
        { "across 0", WinsAt(8, { 7, 0, 1 }), { { 315, 45, 135 } } },
        { "all", WinsAt(8, { 0, 1, 2, 3, 4, 5, 6, 7 }), { { 0, 315, 360 } } },
    };
    for (const Case& test : cases) {
        std::vector<AngleWindow> found = WinningWindows(test.wins, 45);
        // The size has to match before the loop, which indexes both lists by the same i.
        ASSERT_EQ(found.size(), test.windows.size()) << test.what;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_FLOAT_EQ(found[i].from, test.windows[i][0]) << test.what;
            EXPECT_FLOAT_EQ(found[i].to, test.windows[i][1]) << test.what;
            EXPECT_FLOAT_EQ(found[i].width, test.windows[i][2]) << test.what;
        }
    }
}

TEST(SolverTest, AWindowAcrossZeroHasItsCentreAndHoldsWhatItsStepsCover)
{
    // The winning steps are 358, 359, 0 and 1, four of one degree. Their centre is 358 + 3 / 2 =
    // 359.5. Each step covers half a step to either side, so the window holds 357.5 to 1.5: 357.6
    // and 1.4 are in, 1.6 is out, and -0.5 is taken as 359.5.
    AngleWindow window { 358, 1, 4 };
    EXPECT_FLOAT_EQ(window.Centre(), 359.5f);
    EXPECT_TRUE(window.Holds(357.6f, 1));
    EXPECT_TRUE(window.Holds(-0.5f, 1));
    EXPECT_TRUE(window.Holds(1.4f, 1));
    EXPECT_FALSE(window.Holds(1.6f, 1));
    EXPECT_FALSE(window.Holds(180, 1));
}

// Puts the launch time in as the first field of the hint. The level must contain the text `"hint":
// {` exactly so: if it is not found, replace gets npos as its position and throws.
std::string LevelLaunchedAt(std::string level, double launchAt)
{
    std::string hint = R"("hint": {)";
    return level.replace(level.find(hint), hint.size(), hint + R"("launchAt": )" + std::to_string(launchAt) + ", ");
}

// Level 1: a gate open from the start straight above the aim; only a direct shot wins. Level 2: the
// same behind a wall that glides across the way, its hint launched a quarter second in. Level 3: the aim shut in a box it never leaves.
// Level 4: a file without its gate.
struct SolvedLevels : ::testing::Test {
    // The order here gives the levels their numbers, which the tests pass as strings. The box of
    // level 3 is closed at its corners: the side walls span y from -7.5 to -4.5, just up to the
    // inner faces of the floor and lid, which reach x = 2 on both sides. That leaves the ball a
    // space 3.2 wide and 3 high around the aim.
    testing::LevelWorld build { { LevelWith("", 0, 90),
        LevelLaunchedAt(LevelWith(R"({"at": [0, 0], "size": [2, 0.4], "hits": 0, "mover": {"a": [-3, 0], "b": [3, 0], "speed": 6}})", 0, 90), 0.25),
        LevelWith(R"({"at": [0, -4.3], "size": [4, 0.4], "hits": 0}, {"at": [0, -7.7], "size": [4, 0.4], "hits": 0},
            {"at": [-1.8, -6], "size": [0.4, 3], "hits": 0}, {"at": [1.8, -6], "size": [0.4, 3], "hits": 0})",
            99, 80),
        R"({"aim": [0, -6], "walls": [], "hint": {"degrees": 90}})" } };

    SolveResult Solved(std::vector<std::string> levels, float step, int jobs)
    {
        std::ostringstream progress;
        // The progress text goes to a local stream and is dropped; tests that need printed output
        // call RunSolve instead.
        return Solve(build.assets.Path(), { .levels = std::move(levels), .step = step, .jobs = jobs }, progress, false);
    }
};

TEST_F(SolvedLevels, ADirectShotIsTheOnlyWindowAndItsCentreIsStraightUp)
{
    SolveResult result = Solved({ "1" }, 1, 1);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.levels.size(), 1u);
    const LevelSolution& level = result.levels[0];
    // A step of 1 gives 360 angles, and with nothing moving in the level one launch moment is
    // enough.
    EXPECT_EQ(level.flights, 360u);
    ASSERT_EQ(level.moments.size(), 1u);
    ASSERT_EQ(level.moments[0].windows.size(), 1u);
    ASSERT_TRUE(level.widest);
    // A window with an even number of steps has its centre halfway between two of them (88 to 91
    // gives 89.5), hence a margin of just over half a degree.
    EXPECT_NEAR(level.widest->Centre(), 90, 0.51);
    // At a step of one degree the width in degrees equals the number of winning angles.
    EXPECT_EQ(level.winning, static_cast<std::size_t>(std::lround(level.widest->width)));
    EXPECT_GT(level.widest->width, 2);
    EXPECT_LT(level.widest->width, 10);
    EXPECT_EQ(level.widestBounces, 0);
    EXPECT_TRUE(level.hintWins);
    EXPECT_TRUE(level.hintWindow);
    EXPECT_EQ(level.undecided, 0u);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(level.problems.empty()) << level.problems.front();
}

TEST_F(SolvedLevels, AMovingWallIsSweptAtMomentsOverItsRoundTripAndWorkersAgreeWithOne)
{
    SolveResult alone = Solved({ "2" }, 6, 1);
    SolveResult shared = Solved({ "2" }, 6, 3);
    ASSERT_EQ(alone.error, "");
    ASSERT_EQ(shared.error, "");
    const LevelSolution& level = alone.levels[0];
    // The level has a single wall, which is counted under both kinds.
    EXPECT_EQ(level.wallKinds, (std::vector<std::pair<std::string, int>> { { "unbreakable", 1 }, { "moving", 1 } }));
    // A round trip of 2 s: twenty moments a tenth of a second apart.
    ASSERT_EQ(level.moments.size(), 20u);
    EXPECT_DOUBLE_EQ(level.moments[1].launchAt, 0.1);
    // 0.25 is not a multiple of 0.1, so it is there only because of the hint. It replaces a moment
    // and is not added to them, which keeps the count at twenty.
    EXPECT_EQ(std::count_if(level.moments.begin(), level.moments.end(), [](const MomentSweep& moment) { return std::abs(moment.launchAt - 0.25) < 1e-9; }), 1)
        << "the hint's moment takes the place of the nearest";
    EXPECT_EQ(level.flights, 20u * 60);
    EXPECT_GT(level.winning, 0u);
    std::size_t blocked = 0;
    for (const MomentSweep& moment : level.moments)
        blocked += moment.windows.empty();
    EXPECT_GT(blocked, 0u) << "at some moments the wall stands in the way";
    // Moments and windows are compared index by index, so three workers must deliver them in the
    // same order as one, whichever finishes first.
    ASSERT_EQ(shared.levels[0].moments.size(), level.moments.size());
    for (std::size_t m = 0; m < level.moments.size(); ++m) {
        ASSERT_EQ(shared.levels[0].moments[m].windows.size(), level.moments[m].windows.size()) << m;
        for (std::size_t w = 0; w < level.moments[m].windows.size(); ++w)
            EXPECT_EQ(shared.levels[0].moments[m].windows[w].from, level.moments[m].windows[w].from);
    }
}

// The shipped level 1 runs the tutorial: a lost flight leaves its message open, which must not take
// the press of whichever flight a worker flies next.
TEST(SolverTest, TheTutorialLevelSolvesTheSameOnOneWorkerAndOnSeveral)
{
    std::ostringstream progress;
    SolveResult alone = Solve(BRIMOZA_ASSET_DIR, { .levels = { "1" }, .step = 1, .jobs = 1 }, progress, false);
    SolveResult shared = Solve(BRIMOZA_ASSET_DIR, { .levels = { "1" }, .step = 1, .jobs = 4 }, progress, false);
    ASSERT_EQ(alone.error, "");
    ASSERT_EQ(shared.error, "");
    // Both optionals are checked first because the lines below dereference them.
    ASSERT_TRUE(alone.levels[0].widest);
    ASSERT_TRUE(shared.levels[0].widest);
    EXPECT_EQ(shared.levels[0].winning, alone.levels[0].winning);
    EXPECT_EQ(shared.levels[0].widest->from, alone.levels[0].widest->from);
    EXPECT_EQ(shared.levels[0].widest->to, alone.levels[0].widest->to);
}

TEST_F(SolvedLevels, ABallThatNeverLeavesItsBoxIsCountedAsCircling)
{
    SolveResult result = Solved({ "3" }, 30, 1);
    ASSERT_EQ(result.error, "");
    const LevelSolution& level = result.levels[0];
    // A step of 30 gives twelve angles, and all twelve end undecided: they count neither as wins
    // nor as an error of the solve.
    EXPECT_EQ(level.undecided, 12u);
    EXPECT_EQ(level.winning, 0u);
    EXPECT_FALSE(level.widest);
    EXPECT_EQ(level.problems, (std::vector<std::string> { "no launch wins", "the hint does not win" }));
}

// A player lets go within seconds, not minutes: a slow wall is swept over the first 20 s of its
// round trip, so each flight waits at most that long before its launch.
TEST(SolverTest, ASlowMoverIsSweptOverTheFirstSecondsOfItsRoundTrip)
{
    testing::LevelWorld build { { testing::BoxedLevelWithASlowMover() } };
    std::ostringstream progress;
    SolveResult result = Solve(build.assets.Path(), { .levels = { "1" }, .step = 60, .jobs = 1 }, progress, false);
    ASSERT_EQ(result.error, "");
    const LevelSolution& level = result.levels[0];
    // The number of moments is the same twenty as for a 2 s round trip; only their spacing grows,
    // here to 20 s / 20 = 1 s, so the last launch is at 19 s.
    ASSERT_EQ(level.moments.size(), 20u);
    for (std::size_t m = 0; m < level.moments.size(); ++m)
        ASSERT_NEAR(level.moments[m].launchAt, static_cast<double>(m), 1e-9) << "one second apart";
    // Six angles at each of twenty moments make 120 flights, and in this level none of them is
    // decided.
    EXPECT_EQ(level.flights, 20u * 6);
    EXPECT_EQ(level.undecided, level.flights);
}

TEST_F(SolvedLevels, ALevelFileThatDoesNotReadIsReportedAndTheOthersAreStillSolved)
{
    std::ostringstream out, err;
    // The unreadable level is asked for first, to show that it does not stop the one after it.
    EXPECT_EQ(RunSolve(build.assets.Path(), { .levels = { "4", "1" }, .step = 30, .jobs = 1 }, out, err), 1);
    std::string report = out.str();
    EXPECT_NE(report.find("level04.json (level 4): not played\n  PROBLEM: "), std::string::npos) << report;
    EXPECT_NE(report.find("gate"), std::string::npos) << report;
    EXPECT_NE(report.find("level01.json (level 1): 0 walls, gate 0\n"), std::string::npos) << report;
    // Level 4 counts as a level but adds no flights; the twelve are level 1's, at 360 / 30.
    EXPECT_NE(report.find("2 levels, 12 flights"), std::string::npos) << report;
}

TEST_F(SolvedLevels, ReportsAsJsonAndRefusesALevelThatIsNotThere)
{
    std::ostringstream out, err;
    EXPECT_EQ(RunSolve(build.assets.Path(), { .levels = { "1" }, .step = 5, .jobs = 1, .json = true }, out, err), 0);
    nlohmann::json document = nlohmann::json::parse(out.str());
    ASSERT_EQ(document["levels"].size(), 1u);
    EXPECT_EQ(document["levels"][0]["level"], 1);
    EXPECT_EQ(document["levels"][0]["flights"], 72);
    EXPECT_EQ(document["levels"][0]["hint"]["wins"], true);
    // The window is only a few degrees wide, so at a step of 5 its centre may be off by half a
    // step: 90 and 95 both winning would give 92.5.
    EXPECT_NEAR(document["levels"][0]["widest"]["centre"].get<double>(), 90, 2.5);

    std::ostringstream none, why;
    // A request for a level that does not exist returns 2, unlike the 1 for a level that does not
    // read. The range in the message includes level 4, although its file does not read.
    EXPECT_EQ(RunSolve(build.assets.Path(), { .levels = { "5" } }, none, why), 2);
    EXPECT_EQ(why.str(), "brimoza solve: there is no level 5 (the build has levels 1 to 4)\n");
}

}
}
