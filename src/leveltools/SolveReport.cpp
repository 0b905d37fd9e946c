#include "leveltools/LevelFlight.h"
#include "leveltools/Solver.h"
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace brimoza {

namespace {
std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string LevelTimeLimitText() { return Fixed(LevelTimeLimit, 0) + " s"; }

// Degrees and seconds to a thousandth, so that JSON shows 12.3 and not a float's 12.300000190734863.
double Rounded(double value) { return std::round(value * 1000) / 1000; }

std::string Window(const AngleWindow& window)
{
    return Fixed(window.from, 1) + "-" + Fixed(window.to, 1) + " (" + Fixed(window.width, 1) + ")";
}

std::string Percent(std::size_t part, std::size_t whole)
{
    return whole == 0 ? "0%" : Fixed(100.0 * static_cast<double>(part) / static_cast<double>(whole), 2) + "%";
}

void WriteWindows(const std::vector<AngleWindow>& windows, std::ostream& out)
{
    if (windows.empty()) {
        out << "none";
        return;
    }
    for (std::size_t i = 0; i < windows.size(); ++i)
        out << (i ? ", " : "") << Window(windows[i]);
}

void WriteLevelText(const LevelSolution& level, std::ostream& out)
{
    if (level.moments.empty()) {
        out << level.file.filename().string() << " (level " << level.level << "): not played\n";
        for (const std::string& problem : level.problems)
            out << "  PROBLEM: " << problem << '\n';
        return;
    }
    out << level.file.filename().string() << " (level " << level.level << (level.idea.empty() ? "" : ", " + level.idea) << "): " << level.walls << " walls";
    for (std::size_t i = 0; i < level.wallKinds.size(); ++i)
        out << (i ? ", " : " (") << level.wallKinds[i].second << ' ' << level.wallKinds[i].first << (i + 1 == level.wallKinds.size() ? ")" : "");
    if (level.movingWalls > 0)
        out << ", " << level.moments.size() << " launch moments";
    out << ", gate " << level.gateHits << '\n';
    for (const MomentSweep& moment : level.moments) {
        out << (level.moments.size() > 1 ? "  at " + Fixed(moment.launchAt, 2) + " s: " : "  windows: ");
        WriteWindows(moment.windows, out);
        out << '\n';
    }
    out << "  winning " << level.winning << " of " << level.flights << " (" << Percent(level.winning, level.flights) << ")";
    if (level.widest) {
        out << "; widest " << Window(*level.widest) << ", centre " << Fixed(level.widest->Centre(), 2);
        if (level.moments.size() > 1)
            out << " at " << Fixed(level.widestLaunchAt, 2) << " s";
        out << ", " << level.widestBounces << " bounces";
    }
    out << '\n';
    out << "  hint " << Fixed(level.hintDegrees, 2) << (level.moments.size() > 1 ? " at " + Fixed(level.hintLaunchAt, 2) + " s" : "")
        << ": " << (level.hintWins ? "wins" : "does not win") << " with " << level.hintBounces << " bounces";
    if (level.hintWindow)
        out << ", inside " << Window(*level.hintWindow);
    out << '\n';
    out << "  circling: " << level.undecided << " flights neither won nor lost within " << LevelTimeLimitText() << '\n';
    out << "  time " << Fixed(level.seconds, 2) << " s\n";
    for (const std::string& problem : level.problems)
        out << "  PROBLEM: " << problem << '\n';
}

nlohmann::ordered_json WindowJson(const AngleWindow& window)
{
    return { { "from", Rounded(window.from) }, { "to", Rounded(window.to) }, { "width", Rounded(window.width) }, { "centre", Rounded(window.Centre()) } };
}

nlohmann::ordered_json WallKindsJson(const LevelSolution& level)
{
    nlohmann::ordered_json kinds = nlohmann::ordered_json::object();
    for (const auto& [kind, walls] : level.wallKinds)
        kinds[kind] = walls;
    return kinds;
}

nlohmann::ordered_json LevelJson(const LevelSolution& level)
{
    nlohmann::ordered_json moments = nlohmann::ordered_json::array();
    for (const MomentSweep& moment : level.moments) {
        nlohmann::ordered_json windows = nlohmann::ordered_json::array();
        for (const AngleWindow& window : moment.windows)
            windows.push_back(WindowJson(window));
        moments.push_back({ { "launchAt", Rounded(moment.launchAt) }, { "windows", windows } });
    }
    nlohmann::ordered_json widest = nullptr;
    if (level.widest) {
        widest = WindowJson(*level.widest);
        widest["launchAt"] = Rounded(level.widestLaunchAt);
        widest["bounces"] = level.widestBounces;
    }
    return {
        { "level", level.level },
        { "file", level.file.filename().string() },
        { "idea", level.idea },
        { "walls", level.walls },
        { "movingWalls", level.movingWalls },
        { "wallKinds", WallKindsJson(level) },
        { "gateHits", level.gateHits },
        { "flights", level.flights },
        { "winning", level.winning },
        { "winningFraction", level.flights ? static_cast<double>(level.winning) / static_cast<double>(level.flights) : 0.0 },
        { "undecided", level.undecided },
        { "widest", widest },
        { "hint", { { "degrees", Rounded(level.hintDegrees) }, { "launchAt", Rounded(level.hintLaunchAt) }, { "wins", level.hintWins }, { "bounces", level.hintBounces }, { "window", level.hintWindow ? WindowJson(*level.hintWindow) : nlohmann::ordered_json(nullptr) } } },
        { "moments", moments },
        { "seconds", Rounded(level.seconds) },
        { "problems", level.problems },
    };
}
}

void WriteSolveText(const SolveResult& result, std::ostream& out)
{
    for (const LevelSolution& level : result.levels)
        WriteLevelText(level, out);
    std::size_t flights = 0;
    std::size_t bad = 0;
    for (const LevelSolution& level : result.levels) {
        flights += level.flights;
        bad += !level.problems.empty();
    }
    out << result.levels.size() << " levels, " << flights << " flights at " << Fixed(result.step, 2) << " degree steps on "
        << result.jobs << " workers in " << Fixed(result.seconds, 1) << " s; " << bad << " with problems\n";
}

void WriteSolveJson(const SolveResult& result, std::ostream& out)
{
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelSolution& level : result.levels)
        levels.push_back(LevelJson(level));
    nlohmann::ordered_json document = {
        { "step", Rounded(result.step) },
        { "jobs", result.jobs },
        { "timeLimit", LevelTimeLimit },
        { "seconds", Rounded(result.seconds) },
        { "levels", levels },
    };
    out << document.dump(2) << '\n';
}

}
