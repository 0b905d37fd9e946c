#include "app/LevelCheck.h"
#include "app/Aiming.h"
#include "core/Runtime.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"
#include "level/LevelFile.h"
#include "progress/DataSaver.h"
#include "scenes/GameScenes.h"
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

namespace brimoza {

namespace {
constexpr double Frame = 1.0 / 60;
constexpr double LongestFlight = 60;
// Long enough after the outcome for the panel to come and the level's objects to be cleared away.
constexpr double AfterTheOutcome = 3.5;
constexpr float PathSpacing = 0.35f;

bool RunUntil(Runtime& runtime, double seconds, const std::function<bool()>& done)
{
    for (int frame = 0; frame < seconds * 60; ++frame) {
        if (done())
            return true;
        runtime.RunFrame(Frame);
    }
    return done();
}

bool SceneReady(Runtime& runtime, int scene)
{
    GameManager* game = GameManager::Instance();
    return runtime.ActiveScene() == scene && game && !game->IsChangingScene();
}

bool Sent(Runtime& runtime, const char* event)
{
    for (const auto& line : runtime.AnalyticsService().Sent())
        if (line["event"] == event)
            return true;
    return false;
}

// A player who has passed the tutorial and removed adverts: nothing but the level itself runs.
void PrepareStore(Runtime& runtime)
{
    runtime.Store().SetInt(GameManager::ISTUTORIAL, 2);
    DataSaver::PlayerData().AdRemoved(true);
}

void Record(Runtime& runtime, std::vector<Vec2>& path)
{
    Entity* ball = runtime.FindShownByTag("Player");
    if (!ball)
        return;
    Vec2 at = ball->WorldPosition().XY();
    if (path.empty() || (at - path.back()).Length() >= PathSpacing)
        path.push_back(at);
}

void WritePath(const std::filesystem::path& file, const std::vector<Vec2>& path)
{
    std::ifstream in(file);
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(in);
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // Hundredths of a unit are finer than a hint dot; as doubles they print as written.
    auto hundredths = [](float value) { return std::round(static_cast<double>(value) * 100) / 100; };
    for (Vec2 point : path)
        points.push_back({ hundredths(point.x), hundredths(point.y) });
    level["hint"]["path"] = points;
    std::ofstream(file) << level.dump(2) << '\n';
}
}

HintFlight FlyAlongHint(const std::filesystem::path& assetDir, int levelNumber, float degrees)
{
    HintFlight flight;
    Runtime runtime(RuntimeConfig { .dataDir = std::nullopt, .assetDir = assetDir, .echoLog = false, .headless = true });
    PrepareStore(runtime);
    StartGame(runtime);
    int scene = levelNumber + 1;
    if (!RunUntil(runtime, 10, [&] { return SceneReady(runtime, 1); }))
        return flight;
    GameManager::Instance()->LoadScene(scene, false);
    if (!RunUntil(runtime, 10, [&] { return SceneReady(runtime, scene); }) || !AimAndRelease(runtime, degrees, 5))
        return flight;
    double launched = runtime.clock.gameTime;
    RunUntil(runtime, LongestFlight, [&] {
        Record(runtime, flight.path);
        LevelController* level = LevelController::Instance();
        return !level || level->LevelEnded;
    });
    flight.seconds = runtime.clock.gameTime - launched;
    RunUntil(runtime, AfterTheOutcome, [] { return false; });
    flight.outcome = OutcomeOf(Sent(runtime, "Level_Win"), Sent(runtime, "Level_Fail"));
    return flight;
}

HintFlight::Outcome OutcomeOf(bool wonSent, bool failSent)
{
    if (failSent)
        return HintFlight::Outcome::Failed;
    return wonSent ? HintFlight::Outcome::Won : HintFlight::Outcome::Undecided;
}

int RunLevelCheck(const std::filesystem::path& assetDir, bool writeHints, std::ostream& out)
{
    std::vector<std::filesystem::path> files = LevelFiles(assetDir);
    if (files.empty()) {
        out << "No level files in " << (assetDir / "levels").string() << '\n';
        return 1;
    }
    int bad = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path& file = files[i];
        LevelReadResult read = ReadLevelFile(file);
        if (!read.level) {
            out << DescribeProblems(file, read.problems) << '\n';
            ++bad;
            continue;
        }
        HintFlight flight = FlyAlongHint(assetDir, static_cast<int>(i) + 1, read.level->hint.degrees);
        if (flight.outcome != HintFlight::Outcome::Won) {
            out << file.string() << ": hint " << (flight.outcome == HintFlight::Outcome::Failed ? "fails the level" : "does not finish the level")
                << " (launched at " << read.level->hint.degrees << " degrees)\n";
            ++bad;
            continue;
        }
        if (writeHints)
            WritePath(file, flight.path);
        out << file.filename().string() << ": ok, won along the hint in " << flight.seconds << " s\n";
    }
    out << files.size() - bad << " passed, " << bad << " failed\n";
    return bad == 0 ? 0 : 1;
}

}
