#include "leveltools/LevelFlight.h"
#include "core/Analytics.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "flow/LoadingPanel.h"
#include "headless/Aiming.h"
#include "level/BallSpawner.h"
#include "level/CircleSpawner.h"
#include "level/GateController.h"
#include "level/LevelController.h"
#include "menu/MotionSetting.h"
#include "panels/InformationPanel.h"
#include "progress/DataSaver.h"
#include "scenes/GameScenes.h"
#include <cmath>

namespace brimoza {

namespace {
constexpr double Frame = 1.0 / 60;
// The last held frame gives the direction, so one is enough; each held frame also fires a dot and
// asks the interface what the finger is over.
constexpr int AimFrames = 1;
constexpr float PathSpacing = 0.35f;
// The gate removes a ball it took in 0.1 s later; until then the ball may still touch something.
// After that nothing is left that could end the level a second time.
constexpr double AfterWin = 0.5;
constexpr int FlightsPerGame = 500;
// A scene change takes a second and its cover less than half a second to lift.
constexpr double SettleSeconds = 5;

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

// Among the events since the level last started.
bool SentInThisLevel(Runtime& runtime, const char* event)
{
    const auto& sent = runtime.AnalyticsService().Sent();
    for (auto line = sent.rbegin(); line != sent.rend() && (*line)["event"] != "Level_Start"; ++line)
        if ((*line)["event"] == event)
            return true;
    return false;
}

// No scene change under way and the cover of the last one lifted. The boot's cover is still fading
// out when the menu is ready, and a release on the restart button starts a scene change of the
// game's own; a flight begun before either is over would aim through the fading cover, or have its
// level taken away by the change.
bool GameAtRest()
{
    GameManager* game = GameManager::Instance();
    LoadingPanel* overlay = LoadingPanel::Instance();
    Animator* cover = overlay ? overlay->animator.Get() : nullptr;
    return game && !game->IsChangingScene() && (!cover || cover->Alpha() == 0);
}

// A player who has passed the tutorial and removed adverts: nothing but the level itself runs. With
// less motion too: a still sky and no pulses, which change how play is shown and never a flight, and
// would cost every frame of every flight.
void PrepareStore(Runtime& runtime)
{
    runtime.Store().SetInt(GameManager::ISTUTORIAL, 2);
    DataSaver::PlayerData().AdRemoved(true);
    MotionSetting::SetReduced(true);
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

int GateCount()
{
    GateController* gate = GateController::Instance();
    return gate ? gate->TotalCollisions : 0;
}

// A flight lost on a tutorial level leaves the tutorial's message open, and the next flight's press
// would land on it instead of aiming. A player taps it away before trying again; so does the solver,
// waiting until the message has faded enough to let a press through.
void CloseMessage(Runtime& runtime)
{
    InformationPanel* panel = InformationPanel::Instance();
    Animator* animator = panel ? panel->animator.Get() : nullptr;
    if (!animator || animator->Alpha() == 0)
        return;
    panel->Close();
    RunUntil(runtime, 1, [&] { return animator->Alpha() == 0; });
}

bool LevelEnded()
{
    LevelController* level = LevelController::Instance();
    return !level || level->LevelEnded;
}

// Runs frames until the level has taken `steps` fixed steps, at most one a frame, and hands the
// launcher the direction: the ball takes it on the next step, as after a finger's release.
bool LaunchOnStep(Runtime& runtime, const ReplayedLaunch& launch)
{
    for (int frame = 0; frame <= 2 * launch.step; ++frame) {
        LevelController* level = LevelController::Instance();
        CircleSpawner* launcher = CircleSpawner::Instance();
        if (!level || !launcher || level->FixedSteps() >= launch.step)
            return false;
        if (level->FixedSteps() == launch.step - 1) {
            launcher->Launch(launch.direction);
            return true;
        }
        runtime.RunFrame(Frame);
    }
    return false;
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

LevelFlyer::~LevelFlyer() = default;

Runtime* LevelFlyer::Game()
{
    if (m_runtime && ++m_flightsInGame <= FlightsPerGame)
        return Settled(*m_runtime);
    m_runtime.reset();
    m_flightsInGame = 1;
    m_runtime = std::make_unique<Runtime>(RuntimeConfig { .dataDir = std::nullopt, .assetDir = m_assetDir, .echoLog = false, .headless = true, .sound = false });
    PrepareStore(*m_runtime);
    // Without the effects that only decorate play, which fly the same and cost time.
    if (m_buildList.empty())
        m_buildList = GameBuildListReadOnce(m_levelFiles, Effects::Off);
    StartGame(*m_runtime, m_buildList);
    if (!RunUntil(*m_runtime, 10, [&] { return SceneReady(*m_runtime, SceneOrder::MainMenu); })) {
        m_runtime.reset();
        return nullptr;
    }
    return Settled(*m_runtime);
}

// Every flight begins in a game at rest, the first of a fresh game as well as one after a flight
// that restarted its level.
Runtime* LevelFlyer::Settled(Runtime& runtime)
{
    if (RunUntil(runtime, SettleSeconds, GameAtRest))
        return &runtime;
    m_runtime.reset();
    return nullptr;
}

// As a scene change does it: across the pass-through scene, which takes the last level away, into
// the level, which then starts.
bool LevelFlyer::StartLevel(Runtime& runtime, const FlightPlan& plan)
{
    GameManager* game = GameManager::Instance();
    if (!game)
        return false;
    int ball = plan.ball.value_or(0);
    if (DataSaver::PlayerData().CurrentBall() != ball)
        DataSaver::PlayerData().CurrentBall(ball);
    game->LoadSceneWithoutLoading(SceneOrder::PassThrough(runtime.SceneCount()));
    runtime.RunFrame(Frame);
    game->LoadSceneWithoutLoading(SceneOrder::OfLevel(plan.level));
    runtime.RestartFixedSteps();
    runtime.RunFrame(Frame);
    LevelController* level = LevelController::Instance();
    if (!level)
        return false;
    level->StartLevel();
    CloseMessage(runtime);
    return true;
}

Flight LevelFlyer::Fly(const FlightPlan& plan)
{
    Flight flight;
    Runtime* game = Game();
    if (!game || plan.level < 1 || plan.level > LevelCount() || !StartLevel(*game, plan))
        return flight;
    Runtime& runtime = *game;
    for (int frame = 0; !plan.replayed && frame < std::lround(plan.launchAt / Frame); ++frame)
        runtime.RunFrame(Frame);
    int gateAtLaunch = GateCount();
    if (!(plan.replayed ? LaunchOnStep(runtime, *plan.replayed) : AimAndRelease(runtime, plan.degrees, AimFrames)))
        return flight;
    std::uint64_t launched = runtime.clock.frame;
    auto record = [&] {
        if (plan.recordPath)
            Record(runtime, flight.path);
    };
    RunUntil(runtime, plan.seconds, [&] {
        record();
        return LevelEnded();
    });
    // Counted in frames, which read the same whatever the clock showed at the start.
    flight.seconds = static_cast<double>(runtime.clock.frame - launched) * Frame;
    flight.bounces = gateAtLaunch - GateCount();
    if (SentInThisLevel(runtime, "Level_Win"))
        RunUntil(runtime, AfterWin, [&] { return SentInThisLevel(runtime, "Level_Fail") || !runtime.FindShownByTag("Player"); });
    flight.outcome = OutcomeOf(SentInThisLevel(runtime, "Level_Win"), SentInThisLevel(runtime, "Level_Fail"));
    return flight;
}

}
