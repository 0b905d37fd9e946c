#include "app/LevelCheck.h"
#include "app/HudClearance.h"
#include "app/LevelFileText.h"
#include "app/LevelFlight.h"
#include "core/platform/TextFile.h"
#include "level/LevelFile.h"
#include "scenes/Art.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

namespace brimoza {

namespace {
// Every ball skin flies at its own speed; the hint must win with each of them, not only the first.
std::optional<int> SkinThatLoses(LevelFlyer& flyer, int level, const HintDesign& hint, float launchAt, int firstBall)
{
    // firstBall lets a caller leave out skins it has already flown: RunLevelCheck passes 1 because
    // its recorded flight used ball 0, while the span ends start again from 0.
    for (int ball = firstBall; ball < art::BallSkinCount; ++ball)
        if (flyer.Fly({ .level = level, .degrees = hint.degrees, .launchAt = launchAt, .ball = ball }).outcome != Flight::Outcome::Won)
            return ball;
    return std::nullopt;
}

// The game tells the player to let go anywhere in the hint's span, so both of its ends must win too.
std::optional<float> SpanEndThatLoses(LevelFlyer& flyer, int level, const HintDesign& hint)
{
    if (hint.launchWithin <= 0)
        return std::nullopt;
    // The early end is cut off at the level's start: launchAt 0.25 with launchWithin 0.5 tries 0
    // and 0.75. The test is whether a skin came back, so a loss with ball 0 counts too.
    for (float end : { std::max(0.0f, hint.launchAt - hint.launchWithin), hint.launchAt + hint.launchWithin })
        if (SkinThatLoses(flyer, level, hint, end, 0))
            return end;
    return std::nullopt;
}

// Returns what went wrong, or nothing.
std::string WritePath(const std::filesystem::path& file, const std::vector<Vec2>& path)
{
    TextFileRead read = ReadTextFile(file);
    if (!read.text)
        return "it " + read.error;
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(*read.text);
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // Hundredths of a unit are finer than a hint dot; as doubles they print as written.
    auto hundredths = [](float value) { return std::round(static_cast<double>(value) * 100) / 100; };
    for (Vec2 point : path)
        points.push_back({ hundredths(point.x), hundredths(point.y) });
    level["hint"]["path"] = points;
    return ReplaceFileContent(file, LevelFileText(level));
}

// Reports what is wrong with one level and returns whether it is sound; a level under the top bar
// is still flown, so that one run tells the designer everything.
bool CheckLevel(LevelFlyer& flyer, int level, const std::filesystem::path& file, bool writeHints, std::ostream& out)
{
    LevelReadResult read = ReadLevelFile(file);
    if (!read.level) {
        out << DescribeProblems(file, read.problems) << '\n';
        return false;
    }
    std::vector<LevelProblem> underHud = HudOverlaps(*read.level);
    if (!underHud.empty())
        out << DescribeProblems(file, underHud) << '\n';
    const HintDesign& hint = read.level->hint;
    Flight flight = flyer.Fly({ .level = level, .degrees = hint.degrees, .launchAt = hint.launchAt, .recordPath = true });
    if (flight.outcome != Flight::Outcome::Won) {
        out << file.string() << ": hint " << (flight.outcome == Flight::Outcome::Failed ? "fails the level" : "does not finish the level")
            << " (launched at " << hint.degrees << " degrees)\n";
        return false;
    }
    if (std::optional<int> ball = SkinThatLoses(flyer, level, hint, hint.launchAt, 1)) {
        out << file.string() << ": hint does not win with ball " << *ball << " (speed " << art::BallSkinSpeed(*ball) << ")\n";
        return false;
    }
    if (std::optional<float> end = SpanEndThatLoses(flyer, level, hint)) {
        out << file.string() << ": hint does not win when launched at " << *end << " s, an end of its launchWithin span\n";
        return false;
    }
    if (writeHints) {
        if (std::string error = WritePath(file, flight.path); !error.empty()) {
            out << file.string() << ": cannot write the hint's path: " << error << "; the file is left as it was\n";
            return false;
        }
    }
    if (!underHud.empty())
        return false;
    out << file.filename().string() << ": ok, won along the hint in " << flight.seconds << " s\n";
    return true;
}
}

int RunLevelCheck(const std::filesystem::path& assetDir, bool writeHints, std::ostream& out)
{
    std::vector<std::filesystem::path> files = LevelFiles(assetDir);
    if (files.empty()) {
        out << "No level files in " << (assetDir / "levels").string() << '\n';
        return 1;
    }
    LevelFlyer flyer(assetDir, files);
    int bad = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!CheckLevel(flyer, static_cast<int>(i) + 1, files[i], writeHints, out))
            ++bad;
    out << files.size() - bad << " passed, " << bad << " failed\n";
    return bad == 0 ? 0 : 1;
}

}
