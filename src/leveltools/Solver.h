#pragma once
// The level solver: plays each level at every launch angle around the circle (and, for levels with
// moving walls, at launch moments over one mover cycle) through the real game, and reports where
// the winning launches lie.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace brimoza {

struct SolveRequest {
    std::vector<std::string> levels;   // level numbers or level files; none is every level
    float step { 0.1f };               // degrees between two launches
    int jobs { 0 };                    // worker processes; 0 uses every core
    bool json { false };
};

// Winning angles next to each other. Each angle stands for the step around it, so one winning
// angle is a window one step wide.
struct AngleWindow {
    float from { 0 };    // first winning angle, 0 to 360
    float to { 0 };      // last winning angle; below `from` when the window crosses 0
    float width { 0 };   // degrees
    float Centre() const;
    bool Holds(float degrees, float step) const;
};

struct LevelDesign;

// The moments a level with moving walls is swept at: spread over the longest mover's round trip, or
// over the first 20 s when that is longer, whole frames apart, with the hint's own moment in place
// of the nearest so that its window is measured. Only the start (0) for a level whose walls stand
// still.
std::vector<double> LaunchMoments(const LevelDesign& design);

// The windows of a sweep around the circle, `step` degrees from one angle to the next starting at 0.
std::vector<AngleWindow> WinningWindows(const std::vector<bool>& wins, float step);

struct MomentSweep {
    double launchAt { 0 };   // game seconds from the level's start
    std::vector<AngleWindow> windows;
};

struct LevelSolution {
    int level { 0 };
    std::filesystem::path file;
    std::string idea;
    std::vector<std::string> problems;   // what makes the level unfit; empty when it is fine
    int walls { 0 };
    int movingWalls { 0 };
    // How many walls of each kind, for a designer's overview: "killer", "trigger", "breaking" (a
    // count of hits), "unbreakable", "rotated", "moving".
    std::vector<std::pair<std::string, int>> wallKinds;
    int gateHits { 0 };
    std::vector<MomentSweep> moments;
    std::size_t flights { 0 };
    std::size_t winning { 0 };
    std::size_t undecided { 0 };   // neither won nor lost within the time limit: the ball circles
    std::optional<AngleWindow> widest;
    double widestLaunchAt { 0 };
    int widestBounces { 0 };   // along the flight at the widest window's centre
    float hintDegrees { 0 };
    double hintLaunchAt { 0 };
    bool hintWins { false };
    int hintBounces { 0 };
    std::optional<AngleWindow> hintWindow;
    double seconds { 0 };   // time the solver took for this level
};

struct SolveResult {
    float step { 0.1f };
    int jobs { 1 };
    std::vector<LevelSolution> levels;
    double seconds { 0 };
    std::string error;   // a request that could not be carried out
};

SolveResult Solve(const std::filesystem::path& assetDir, const SolveRequest& request, std::ostream& progress, bool showProgress);

void WriteSolveText(const SolveResult& result, std::ostream& out);
void WriteSolveJson(const SolveResult& result, std::ostream& out);

// Solves and reports; 0 when every level solved is fine, 1 otherwise, 2 for a request that does not
// make sense.
int RunSolve(const std::filesystem::path& assetDir, const SolveRequest& request, std::ostream& out, std::ostream& err);

}
