/*
 * Plays one level headless with a planned launch and reports the outcome, the seconds, the gate
 * bounces and, on request, the ball's path. Each flight builds its own runtime, prepares the store
 * before the game starts, waits for scene 1, switches to the level's scene, idles until the launch
 * time, then aims and releases. From there the game is polled frame by frame, and the analytics
 * events sent during the run decide the outcome.
 */
#include "app/LevelFlight.h"
#include "app/Aiming.h"
#include "core/Runtime.h"
#include "flow/GameManager.h"
#include "level/BallSpawner.h"
#include "level/GateController.h"
#include "level/LevelController.h"
#include "progress/DataSaver.h"
#include "scenes/GameScenes.h"
#include <cmath>

namespace brimoza {

namespace {
constexpr double Frame = 1.0 / 60;
constexpr int AimFrames = 5;
constexpr float PathSpacing = 0.35f;
// The gate removes a ball it took in 0.1 s later; until then the ball may still touch something.
// After that nothing is left that could end the level a second time.
constexpr double AfterWin = 0.5;

// The condition is tested before each frame and once more after the last, so one that already
// holds runs no frame, and a limit of 10 s runs at most 600.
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
void PrepareStore(Runtime& runtime, std::optional<int> ball)
{
    runtime.Store().SetInt(GameManager::ISTUTORIAL, 2);
    DataSaver::PlayerData().AdRemoved(true);
    if (ball)
        DataSaver::PlayerData().CurrentBall(*ball);
}

// Distance is measured from the last point kept, not from the last frame: with steps of 0.2 in a
// line, the second position is skipped and the third, 0.4 away, is kept.
void Record(Runtime& runtime, std::vector<Vec2>& path)
{
    Entity* ball = runtime.FindShownByTag("Player");
    if (!ball)
        return;
    Vec2 at = ball->WorldPosition().XY();
    if (path.empty() || (at - path.back()).Length() >= PathSpacing)
        path.push_back(at);
}

int GateCount()
{
    GateController* gate = GateController::Instance();
    return gate ? gate->TotalCollisions : 0;
}

// A missing controller counts as an ended level, so the wait stops at once instead of running to
// its time limit.
bool LevelEnded()
{
    LevelController* level = LevelController::Instance();
    return !level || level->LevelEnded;
}
}

Flight::Outcome OutcomeOf(bool wonSent, bool failSent)
{
    if (failSent)
        return Flight::Outcome::Failed;
    return wonSent ? Flight::Outcome::Won : Flight::Outcome::Undecided;
}

LevelFlyer::LevelFlyer(std::filesystem::path assetDir, std::vector<std::filesystem::path> levelFiles)
    : m_assetDir(std::move(assetDir))
    , m_levelFiles(std::move(levelFiles))
{
}

Flight LevelFlyer::Fly(const FlightPlan& plan) const
{
    Flight flight;
    Runtime runtime(RuntimeConfig { .dataDir = std::nullopt, .assetDir = m_assetDir, .echoLog = false, .headless = true, .sound = false });
    PrepareStore(runtime, plan.ball);
    StartGame(runtime, GameBuildList(m_levelFiles));
    // Scene 1 comes before the levels, so level 3 is scene 4.
    int scene = plan.level + 1;
    if (!RunUntil(runtime, 10, [&] { return SceneReady(runtime, 1); }))
        return flight;
    GameManager::Instance()->LoadScene(scene, false);
    // The scene change starts the level in the frame it completes.
    if (!RunUntil(runtime, 10, [&] { return SceneReady(runtime, scene); }))
        return flight;
    // A launch at 0.5 s idles for 30 frames; rounding keeps a quotient just under a whole number
    // from losing one.
    for (int frame = 0; frame < std::lround(plan.launchAt / Frame); ++frame)
        runtime.RunFrame(Frame);
    int gateAtLaunch = GateCount();
    if (!AimAndRelease(runtime, plan.degrees, AimFrames))
        return flight;
    double launched = runtime.clock.gameTime;
    auto record = [&] {
        if (plan.recordPath)
            Record(runtime, flight.path);
    };
    RunUntil(runtime, LevelTimeLimit, [&] {
        record();
        return LevelEnded();
    });
    // Read before the wait after a win, so that the extra time is not counted as flight.
    flight.seconds = runtime.clock.gameTime - launched;
    // The gate's count goes down: 3 at launch and 1 now make 2 bounces.
    flight.bounces = gateAtLaunch - GateCount();
    if (Sent(runtime, "Level_Win"))
        RunUntil(runtime, AfterWin, [&] { return Sent(runtime, "Level_Fail") || !runtime.FindShownByTag("Player"); });
    flight.outcome = OutcomeOf(Sent(runtime, "Level_Win"), Sent(runtime, "Level_Fail"));
    return flight;
}

}
