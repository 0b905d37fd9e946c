/*
 * Turns a solve request into one report per level. Solve has ChooseLevels resolve the requested
 * names, lists a flight for each launch angle at each launch moment of the readable levels in one
 * flat list, and hands that list to FlyAll. The outcomes come back in list order, so the index at
 * which a level's flights begin is enough to cut them apart again. Summarise then has to run
 * before FlyHintAndCentre, which reads the windows it finds, and FindProblems judges the result of
 * both. RunSolve writes the report and turns it into an exit code.
 */
#include "leveltools/Solver.h"
#include "level/HintTiming.h"
#include "level/LevelFile.h"
#include "leveltools/LevelFlight.h"
#include "leveltools/ProgressBar.h"
#include "leveltools/SweepWorkers.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

namespace brimoza {

namespace {
using Clock = std::chrono::steady_clock;

// At a step of 0.1 degree one moment costs 3600 flights, so this cap holds a level to 72000.
constexpr int MostMoments = 20;
// No player waits longer than this for a wall to come by, and no hint is launched later (its
// `launchAt` is at most 20 s): a slow mover's round trip is swept over this much of it only, which
// also bounds the game time a flight takes to this plus the level's time limit.
constexpr double LatestMoment = LongestSharedRoundTrip;
// Launch moments are rounded to this grid, and half of it is the tolerance for recognising the
// hint's moment among them.
constexpr double Frame = 1.0 / 60;
constexpr float NarrowestWindow = 0.5f;
// Windows measured at a coarser step than this cannot tell a 0.5 degree window from none.
constexpr float FinestCheckedStep = 0.1f + 1e-4f;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// fmod keeps the sign of its argument, so -30 stays -30 and needs the added turn to become 330.
float Wrap(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

// A level to solve: its place in the build and what its file says.
struct LevelToSolve {
    int level;
    std::filesystem::path file;
    std::optional<LevelDesign> design;   // none when the file does not read
    std::string problems;
};

// Levels are numbered from 1 by their place in `build`, which this may lengthen, so whatever plays
// levels by number must be given the list as it stands afterwards. Returns none with `error` set
// at the first name that fits nothing; a level named twice is listed twice.
std::optional<std::vector<LevelToSolve>> ChooseLevels(const std::filesystem::path& assetDir, const std::vector<std::string>& names,
    std::vector<std::filesystem::path>& build, std::string& error)
{
    build = LevelFiles(assetDir);
    std::vector<int> chosen;
    for (const std::string& name : names) {
        bool number = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (number) {
            // Limiting the length keeps stoi from overflowing. A longer number becomes 0 and is
            // refused by the range check below, leading zeros or not.
            int level = name.size() <= 3 ? std::stoi(name) : 0;
            if (level < 1 || level > static_cast<int>(build.size())) {
                error = "there is no level " + name + " (the build has levels 1 to " + std::to_string(build.size()) + ")";
                return std::nullopt;
            }
            chosen.push_back(level);
            continue;
        }
        std::error_code failed;
        // Both sides of the comparison below are made canonical, so a relative spelling of a built
        // level's path finds that level instead of adding it again.
        std::filesystem::path file = std::filesystem::weakly_canonical(name, failed);
        if (failed || !std::filesystem::is_regular_file(file)) {
            error = name + " is neither a level number nor a level file";
            return std::nullopt;
        }
        auto inBuild = std::find_if(build.begin(), build.end(), [&](const std::filesystem::path& built) {
            return std::filesystem::weakly_canonical(built, failed) == file;
        });
        // A file outside the level folder is played as one more level after the built ones.
        if (inBuild == build.end()) {
            build.push_back(file);
            inBuild = build.end() - 1;
        }
        chosen.push_back(static_cast<int>(inBuild - build.begin()) + 1);
    }
    if (names.empty())
        for (int level = 1; level <= static_cast<int>(build.size()); ++level)
            chosen.push_back(level);
    std::vector<LevelToSolve> levels;
    for (int level : chosen) {
        const std::filesystem::path& file = build[static_cast<std::size_t>(level - 1)];
        LevelReadResult read = ReadLevelFile(file);
        levels.push_back({ level, file, read.level, read.level ? "" : DescribeProblems(file, read.problems) });
    }
    return levels;
}

void Describe(LevelSolution& solution, const LevelDesign& design)
{
    solution.idea = design.idea;
    solution.walls = static_cast<int>(design.walls.size());
    solution.movingWalls = static_cast<int>(std::count_if(design.walls.begin(), design.walls.end(), [](const WallDesign& wall) { return wall.mover.has_value(); }));
    solution.gateHits = design.gateHits;
    // A kind with no walls gets no entry at all, not an entry of 0.
    auto count = [&](const char* kind, auto is) {
        int walls = static_cast<int>(std::count_if(design.walls.begin(), design.walls.end(), is));
        if (walls > 0)
            solution.wallKinds.emplace_back(kind, walls);
    };
    // The first four kinds exclude each other, with killer before trigger before the hit count.
    // The last two are counted on top: a moving wall turned by 45 degrees that breaks is one each
    // of "breaking", "rotated" and "moving".
    count("killer", [](const WallDesign& wall) { return wall.killer; });
    count("trigger", [](const WallDesign& wall) { return wall.trigger && !wall.killer; });
    count("breaking", [](const WallDesign& wall) { return wall.hits > 0 && !wall.killer && !wall.trigger; });
    count("unbreakable", [](const WallDesign& wall) { return wall.hits <= 0 && !wall.killer && !wall.trigger; });
    count("rotated", [](const WallDesign& wall) { return std::fmod(wall.rotation, 90.0f) != 0; });
    count("moving", [](const WallDesign& wall) { return wall.mover.has_value(); });
    solution.hintDegrees = design.hint.degrees;
    solution.hintLaunchAt = design.hint.launchAt;
}

// The flights that are not part of the sweep: the hint's and the widest window's centre.
void FlyHintAndCentre(LevelFlyer& flyer, LevelSolution& solution, float step)
{
    Flight hint = flyer.Fly({ .level = solution.level, .degrees = solution.hintDegrees, .launchAt = solution.hintLaunchAt });
    solution.hintWins = hint.outcome == Flight::Outcome::Won;
    solution.hintBounces = hint.bounces;
    // LaunchMoments rounds the hint's moment to a whole frame, so the two can differ by up to half
    // a frame: 1.234 s is swept at frame 74, 1.2333 s. A level with a single moment is matched
    // whatever the hint's time.
    for (const MomentSweep& moment : solution.moments)
        if (std::abs(moment.launchAt - solution.hintLaunchAt) < Frame / 2 || solution.moments.size() == 1)
            for (const AngleWindow& window : moment.windows)
                if (window.Holds(solution.hintDegrees, step))
                    solution.hintWindow = window;
    // The sweep brings back outcomes only, so the bounces need a flight of their own.
    if (solution.widest)
        solution.widestBounces = flyer.Fly({ .level = solution.level, .degrees = solution.widest->Centre(), .launchAt = solution.widestLaunchAt }).bounces;
}

void FindProblems(LevelSolution& solution, float step)
{
    // The hint flies at its own exact angle, which may lie between two swept ones, so it can win
    // where no swept launch did.
    if (solution.winning == 0 && !solution.hintWins)
        solution.problems.push_back("no launch wins");
    if (!solution.hintWins)
        solution.problems.push_back("the hint does not win");
    if (step > FinestCheckedStep)
        return;
    // The small allowance absorbs float rounding in a width that is a multiple of the step.
    if (!solution.hintWindow || solution.hintWindow->width < NarrowestWindow - 1e-3f)
        solution.problems.push_back("the hint is not inside a winning window at least 0.5 degree wide");
    if (solution.widest && solution.widest->width < NarrowestWindow - 1e-3f)
        solution.problems.push_back("the widest window is under 0.5 degree");
}

// The outcome for moment m and angle i lies at first + m * angles + i, the order in which Solve
// listed the plans. With 3600 angles and a first index of 7200, moment 2 starts at 14400.
void Summarise(LevelSolution& solution, const std::vector<Flight::Outcome>& outcomes, std::size_t first, std::size_t angles, float step)
{
    for (std::size_t m = 0; m < solution.moments.size(); ++m) {
        std::size_t start = first + m * angles;
        MomentSweep& moment = solution.moments[m];
        std::vector<bool> wins;
        for (std::size_t i = start; i < start + angles; ++i)
            wins.push_back(outcomes[i] == Flight::Outcome::Won);
        moment.windows = WinningWindows(wins, step);
        // Only a strictly wider window replaces the best, so a tie stays with the earlier moment
        // and, within it, the lower starting angle.
        for (const AngleWindow& window : moment.windows)
            if (!solution.widest || window.width > solution.widest->width) {
                solution.widest = window;
                solution.widestLaunchAt = moment.launchAt;
            }
        for (std::size_t i = start; i < start + angles; ++i) {
            solution.winning += outcomes[i] == Flight::Outcome::Won;
            solution.undecided += outcomes[i] == Flight::Outcome::Undecided;
        }
    }
    solution.flights = solution.moments.size() * angles;
}
}

std::vector<double> LaunchMoments(const LevelDesign& design)
{
    double cycle = 0;
    // A round trip is there and back: 3 units between the ends at speed 2 take 3 s, or 180 frames.
    // Movers without a positive speed are left out, which also avoids dividing by zero.
    for (const WallDesign& wall : design.walls)
        if (wall.mover && wall.mover->speed > 0)
            cycle = std::max(cycle, 2.0 * (wall.mover->b - wall.mover->a).Length() / wall.mover->speed);
    long frames = std::lround(std::min(cycle, LatestMoment) / Frame);
    if (frames <= 1)
        return { 0.0 };
    long count = std::min<long>(MostMoments, frames);
    std::vector<double> moments;
    // The integer division keeps moments on whole frames, and a count no larger than `frames`
    // keeps them distinct. 180 frames give 0, 9, 18 and so on to 171; frame 180 is left out
    // because the cycle begins again there.
    for (long k = 0; k < count; ++k)
        moments.push_back(static_cast<double>(k * frames / count) * Frame);
    double hint = static_cast<double>(std::lround(design.hint.launchAt / Frame)) * Frame;
    // Replacing instead of adding keeps the number of flights the same. With moments at frames 54
    // and 63, a hint at frame 60 takes the place of 63.
    auto nearest = std::min_element(moments.begin(), moments.end(), [&](double a, double b) { return std::abs(a - hint) < std::abs(b - hint); });
    *nearest = hint;
    std::sort(moments.begin(), moments.end());
    return moments;
}

// Treats the wins as a ring. With 12 angles 30 degrees apart and wins at 330, 0 and 30, the first
// loss is index 2, the run goes from index 11 to 13, and the window is from 330 to 30, 90 wide. An
// empty sweep gives no windows.
std::vector<AngleWindow> WinningWindows(const std::vector<bool>& wins, float step)
{
    std::size_t count = wins.size();
    auto won = [&](std::size_t i) { return wins[i % count]; };
    std::size_t start = 0;
    while (start < count && won(start))
        ++start;
    std::vector<AngleWindow> windows;
    // With no losing angle there is no place to start from, so the whole circle becomes one
    // window: 0 to 359.9 and 360 wide at a step of 0.1.
    if (count > 0 && start == count) {
        windows.push_back({ 0, Wrap(static_cast<float>(count - 1) * step), static_cast<float>(count) * step });
        return windows;
    }
    // Start just after a losing angle, so that no run is cut in two by the circle's seam.
    for (std::size_t i = start + 1; i <= start + count; ++i) {
        if (!won(i))
            continue;
        std::size_t end = i;
        while (end + 1 <= start + count && won(end + 1))
            ++end;
        windows.push_back({ Wrap(static_cast<float>(i % count) * step), Wrap(static_cast<float>(end % count) * step), static_cast<float>(end - i + 1) * step });
        i = end;
    }
    // The walk begins past the first loss, so a window starting at 0 is found last and has to be
    // moved to the front.
    std::sort(windows.begin(), windows.end(), [](const AngleWindow& a, const AngleWindow& b) { return a.from < b.from; });
    return windows;
}

// Measuring from `from` around to `to` handles the seam: 330 to 30 is 60 across, half is 30, and
// the centre is 0.
float AngleWindow::Centre() const { return Wrap(from + Wrap(to - from) / 2); }

bool AngleWindow::Holds(float degrees, float step) const
{
    // The half step moves the origin to the window's outer edge. A window from 10 to 10.4 at step
    // 0.1 is 0.5 wide and holds 9.95 to 10.45; an angle just below that wraps to nearly 360 and
    // fails.
    float into = Wrap(Wrap(degrees) - from + step / 2);
    return into <= width + 1e-4f;
}

SolveResult Solve(const std::filesystem::path& assetDir, const SolveRequest& request, std::ostream& progressOut, bool showProgress)
{
    Clock::time_point started = Clock::now();
    SolveResult result;
    result.step = request.step;
    result.jobs = request.jobs > 0 ? request.jobs : AvailableCores();
    std::vector<std::filesystem::path> build;
    std::optional<std::vector<LevelToSolve>> levels = ChooseLevels(assetDir, request.levels, build, result.error);
    if (!levels)
        return result;
    if (levels->empty()) {
        result.error = "no level files in " + (assetDir / "levels").string();
        return result;
    }
    LevelFlyer flyer(assetDir, build);
    // Rounded because 0.1f is slightly more than 0.1: the quotient falls just short of 3600, and
    // truncating would lose an angle.
    std::size_t angles = static_cast<std::size_t>(std::lround(360.0 / request.step));
    std::vector<FlightPlan> plans;
    std::vector<std::size_t> firstPlan;
    for (const LevelToSolve& level : *levels) {
        LevelSolution solution;
        solution.level = level.level;
        solution.file = level.file;
        // Recorded for unreadable levels too, so that this list and `result.levels` share their
        // indexes.
        firstPlan.push_back(plans.size());
        // A level that does not read is reported as it is and not played; the others still are.
        if (!level.design) {
            solution.problems.push_back(level.problems);
            result.levels.push_back(std::move(solution));
            continue;
        }
        Describe(solution, *level.design);
        for (double moment : LaunchMoments(*level.design)) {
            solution.moments.push_back({ moment, {} });
            for (std::size_t i = 0; i < angles; ++i)
                plans.push_back({ .level = level.level, .degrees = static_cast<float>(i) * request.step, .launchAt = moment });
        }
        result.levels.push_back(std::move(solution));
    }
    ProgressBar bar(progressOut, showProgress, plans.size());
    SweepResult swept = FlyAll(flyer, plans, result.jobs, [&](std::size_t done) { bar.Show(done); });
    bar.Finish();
    // The levels are already listed here but hold no outcomes, so a caller must look at `error`
    // before reading them.
    if (!swept.error.empty()) {
        result.error = swept.error;
        return result;
    }
    double sweepSeconds = Seconds(started);
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        Clock::time_point levelStarted = Clock::now();
        LevelSolution& solution = result.levels[i];
        // No moments means the level did not read; its problems are already recorded.
        if (solution.moments.empty())
            continue;
        Summarise(solution, swept.outcomes, firstPlan[i], angles, request.step);
        FlyHintAndCentre(flyer, solution, request.step);
        FindProblems(solution, request.step);
        // The sweep ran all levels at once: each takes its share of it by its flights.
        solution.seconds = sweepSeconds * static_cast<double>(solution.flights) / static_cast<double>(plans.size()) + Seconds(levelStarted);
    }
    result.seconds = Seconds(started);
    return result;
}

// Progress and errors go to `err`, which leaves `out` with nothing but the report, so JSON output
// can be piped.
int RunSolve(const std::filesystem::path& assetDir, const SolveRequest& request, std::ostream& out, std::ostream& err)
{
    SolveResult result = Solve(assetDir, request, err, IsTerminal(err));
    if (!result.error.empty()) {
        err << "brimoza solve: " << result.error << '\n';
        return 2;
    }
    if (request.json)
        WriteSolveJson(result, out);
    else
        WriteSolveText(result, out);
    bool fine = std::all_of(result.levels.begin(), result.levels.end(), [](const LevelSolution& level) { return level.problems.empty(); });
    return fine ? 0 : 1;
}

}
