#include "leveltools/LevelCheck.h"
#include "core/JsonSyntax.h"
#include "core/platform/TextFile.h"
#include "level/HintTiming.h"
#include "level/LevelFile.h"
#include "leveltools/HudClearance.h"
#include "leveltools/LevelFileText.h"
#include "leveltools/LevelFlight.h"
#include "leveltools/ReplayCheck.h"
#include "leveltools/Solver.h"
#include "scenes/Art.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace brimoza {

namespace {
constexpr double Frame = 1.0 / 60;

// Every ball skin flies at its own speed; the hint must win with each of them, not only the first.
std::optional<int> SkinThatLoses(LevelFlyer& flyer, int level, const HintDesign& hint, double launchAt, int firstBall)
{
    for (int ball = firstBall; ball < art::BallSkinCount; ++ball)
        if (flyer.Fly({ .level = level, .degrees = hint.degrees, .launchAt = launchAt, .ball = ball }).outcome != Flight::Outcome::Won)
            return ball;
    return std::nullopt;
}

bool HasMovingWalls(const LevelDesign& level)
{
    return std::any_of(level.walls.begin(), level.walls.end(), [](const WallDesign& wall) { return wall.mover.has_value(); });
}

// What a timed hint's numbers get wrong before anything flies; empty when nothing.
std::string TimingProblem(const LevelDesign& level)
{
    HintTiming timing = HintTiming::Of(level);
    if (!timing.Timed())
        return {};
    std::ostringstream problem;
    if (2 * static_cast<double>(level.hint.launchWithin) < ShortestSpan - 1e-6) {
        problem << "hint.launchWithin " << level.hint.launchWithin << " makes a span too short to follow: a timed hint's span must be at least "
                << ShortestSpan << " s (launchWithin at least " << ShortestSpan / 2 << ")";
        return problem.str();
    }
    HintSpan first = *timing.FirstShown();
    if (first.opensAt < LevelShownAt - 1e-6)
        problem << "hint.launchAt: its span opens at " << first.opensAt << " s, before the level shows at " << LevelShownAt
                << " s, and the moving walls do not bring it round again";
    return problem.str();
}

// The first frames on which the cue says "Now!" and the last: a player lets go on one of them.
double FirstFrameFrom(double moment) { return std::ceil(moment / Frame - 1e-6) * Frame; }
double LastFrameUpTo(double moment) { return std::floor(moment / Frame + 1e-6) * Frame; }

// The game tells the player to let go anywhere in the first span it shows, so both of its ends must
// win too, with every ball.
std::optional<double> SpanEndThatLoses(LevelFlyer& flyer, int level, const HintDesign& hint, const HintSpan& span)
{
    for (double end : { FirstFrameFrom(span.opensAt), LastFrameUpTo(span.closesAt) })
        if (SkinThatLoses(flyer, level, hint, end, 0))
            return end;
    return std::nullopt;
}

// While walls move, a hint that does not say when to let go must win whenever the player lets go.
std::optional<double> MomentThatLoses(LevelFlyer& flyer, int level, const LevelDesign& design)
{
    for (double moment : LaunchMoments(design))
        if (flyer.Fly({ .level = level, .degrees = design.hint.degrees, .launchAt = moment }).outcome != Flight::Outcome::Won)
            return moment;
    return std::nullopt;
}

// Returns what went wrong, or nothing.
std::string WritePath(const std::filesystem::path& file, const std::vector<Vec2>& path)
{
    TextFileRead read = ReadTextFile(file);
    if (!read.text)
        return "it " + read.error;
    // Read again with its keys in the order they are written; the file may have changed since the
    // check read it.
    JsonRead<nlohmann::ordered_json> parsed = ReadOrderedJson(*read.text);
    if (!parsed.value || !parsed.value->is_object())
        return "it " + (parsed.value ? std::string("is not a JSON object") : parsed.problem);
    nlohmann::ordered_json& level = *parsed.value;
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // Hundredths of a unit are finer than a hint dot; as doubles they print as written.
    auto hundredths = [](float value) { return std::round(static_cast<double>(value) * 100) / 100; };
    for (Vec2 point : path)
        points.push_back({ hundredths(point.x), hundredths(point.y) });
    level["hint"]["path"] = points;
    return ReplaceFileContent(file, LevelFileText(level));
}

struct HintFlight {
    Flight flight;
    Replay replay;   // as the game recorded it
};

// Flies the hint as a player follows it, a while after the level shows or in the first span its cue
// shows, and reports what keeps it from winning there; the flight and its replay when it wins.
std::optional<HintFlight> FollowHint(LevelFlyer& flyer, int level, const std::filesystem::path& file, const LevelDesign& design, std::ostream& out)
{
    if (std::string problem = TimingProblem(design); !problem.empty()) {
        out << file.string() << ": " << problem << '\n';
        return std::nullopt;
    }
    HintTiming timing = HintTiming::Of(design);
    if (!timing.Timed() && HasMovingWalls(design))
        if (std::optional<double> moment = MomentThatLoses(flyer, level, design)) {
            out << file.string() << ": hint must be timed: launched at " << *moment
                << " s it does not win, and while walls move an untimed hint must win whenever it is launched\n";
            return std::nullopt;
        }
    std::optional<HintSpan> span = timing.FirstShown();
    double launchAt = span ? span->launchAt : LevelShownAt + UntimedHintDelay;
    Flight flight = flyer.Fly({ .level = level, .degrees = design.hint.degrees, .launchAt = launchAt, .recordPath = true });
    if (flight.outcome != Flight::Outcome::Won) {
        out << file.string() << ": hint " << (flight.outcome == Flight::Outcome::Failed ? "fails the level" : "does not finish the level")
            << " (launched at " << design.hint.degrees << " degrees, " << launchAt << " s from the level's start)\n";
        return std::nullopt;
    }
    ReplayRecorder* recorder = ReplayRecorder::Instance();
    std::optional<Replay> replay = recorder ? recorder->LastReplay() : std::nullopt;
    if (!replay) {
        out << file.string() << ": the hint's flight left no replay\n";
        return std::nullopt;
    }
    if (std::optional<int> ball = SkinThatLoses(flyer, level, design.hint, launchAt, 1)) {
        out << file.string() << ": hint does not win with ball " << *ball << " (speed " << art::BallSkinSpeed(*ball) << ")\n";
        return std::nullopt;
    }
    if (span)
        if (std::optional<double> end = SpanEndThatLoses(flyer, level, design.hint, *span)) {
            out << file.string() << ": hint does not win when launched at " << *end << " s, an end of the first span the cue shows\n";
            return std::nullopt;
        }
    return HintFlight { flight, *replay };
}

// The hint's replay, played back, wins on the same step with the ball where it was: what a player's
// replay of it would prove.
bool ReplayReproduces(LevelFlyer& flyer, const std::vector<std::filesystem::path>& files, const std::filesystem::path& file,
    const Replay& replay, std::ostream& out)
{
    ReplayCheck check = CheckReplay(flyer, files, replay);
    if (check.Reproduced())
        return true;
    out << file.string() << ": the hint's flight, recorded as a replay, ";
    if (!check.refusal.empty())
        out << "is refused: " << check.refusal << '\n';
    else if (const auto& played = check.attempts.front().played; played && played->ended)
        out << "played back " << AttemptEndName(played->attempt.end) << " on step " << played->attempt.endStep << " instead of on step "
            << replay.attempts.front().endStep << " as recorded\n";
    else
        out << "played back did not end as recorded\n";
    return false;
}

std::string WriteReplay(const std::filesystem::path& folder, const std::filesystem::path& file, const Replay& replay)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot make the folder " + folder.string() + ": " + error.message();
    return ReplaceFileContent(folder / (file.stem().string() + ".replay.json"), ReplayText(replay));
}

// Reports what is wrong with one level and returns whether it is sound; a level under the top bar
// is still flown, so that one run tells the designer everything.
bool CheckLevel(LevelFlyer& flyer, const std::vector<std::filesystem::path>& files, int level, bool writeHints,
    const std::optional<std::filesystem::path>& replayDir, std::ostream& out)
{
    const std::filesystem::path& file = files[static_cast<std::size_t>(level - 1)];
    LevelReadResult read = ReadLevelFile(file);
    if (!read.level) {
        out << DescribeProblems(file, read.problems) << '\n';
        return false;
    }
    std::vector<LevelProblem> underHud = HudOverlaps(*read.level);
    if (!underHud.empty())
        out << DescribeProblems(file, underHud) << '\n';
    std::optional<HintFlight> hint = FollowHint(flyer, level, file, *read.level, out);
    if (!hint || !ReplayReproduces(flyer, files, file, hint->replay, out))
        return false;
    if (replayDir)
        if (std::string error = WriteReplay(*replayDir, file, hint->replay); !error.empty()) {
            out << file.string() << ": cannot write the hint's replay: " << error << '\n';
            return false;
        }
    if (writeHints) {
        if (std::string error = WritePath(file, hint->flight.path); !error.empty()) {
            out << file.string() << ": cannot write the hint's path: " << error << "; the file is left as it was\n";
            return false;
        }
    }
    if (!underHud.empty())
        return false;
    out << file.filename().string() << ": ok, won along the hint in " << hint->flight.seconds << " s\n";
    return true;
}
}

int RunLevelCheck(const std::filesystem::path& assetDir, bool writeHints, std::ostream& out,
    const std::optional<std::filesystem::path>& replayDir)
{
    std::vector<std::filesystem::path> files = LevelFiles(assetDir);
    if (files.empty()) {
        out << "No level files in " << (assetDir / "levels").string() << '\n';
        return 1;
    }
    if (writeHints)
        for (const std::filesystem::path& left : RemoveUnfinishedReplacements(assetDir / "levels"))
            out << "Removed " << left.string() << ", a hint's path that a check stopped part-way never finished writing\n";
    LevelFlyer flyer(assetDir, files);
    int bad = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!CheckLevel(flyer, files, static_cast<int>(i) + 1, writeHints, replayDir, out))
            ++bad;
    out << files.size() - bad << " passed, " << bad << " failed\n";
    return bad == 0 ? 0 : 1;
}

}
