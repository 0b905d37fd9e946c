// The game as a player runs it, headless on the virtual clock: booting to the running menu, one frame
// of the busiest level with the ball and fifteen dots flying, and a whole level played along its hint.
#include "app/Aiming.h"
#include "core/Runtime.h"
#include "flow/GameManager.h"
#include "level/Circle.h"
#include "level/CircleSpawner.h"
#include "level/LevelController.h"
#include "level/LevelFile.h"
#include "progress/DataSaver.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace brimoza {
namespace {

constexpr double Frame = 1.0 / 60;

std::filesystem::path FreshDataFolder()
{
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / ("brimoza-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ads.json") << R"({"privacyDialog": false})";
    return folder;
}

RuntimeConfig Config(std::optional<std::filesystem::path> dataDir)
{
    return RuntimeConfig { .dataDir = std::move(dataDir), .assetDir = BRIMOZA_ASSET_DIR, .echoLog = false, .headless = true };
}

bool MenuRunning(Runtime& runtime)
{
    GameManager* game = GameManager::Instance();
    return runtime.ActiveScene() == 1 && game && !game->IsChangingScene();
}

void RunUntil(Runtime& runtime, const std::function<bool()>& done)
{
    for (int frame = 0; frame < 6000 && !done(); ++frame)
        runtime.RunFrame(Frame);
}

// A fresh install, from the runtime's creation to the main menu's start.
void BM_HeadlessBootToMenu(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = FreshDataFolder();
        state.ResumeTiming();
        auto runtime = std::make_unique<Runtime>(Config(folder));
        StartGame(*runtime);
        RunUntil(*runtime, [&] { return MenuRunning(*runtime); });
        state.PauseTiming();
        runtime.reset();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessBootToMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

// The level with the most walls, started as a player who has passed the tutorial.
int BusiestLevel()
{
    std::vector<std::filesystem::path> files = LevelFiles(BRIMOZA_ASSET_DIR);
    int busiest = 1;
    std::size_t most = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (auto read = ReadLevelFile(files[i]); read.level && read.level->walls.size() >= most) {
            most = read.level->walls.size();
            busiest = static_cast<int>(i) + 1;
        }
    return busiest;
}

void StartLevel(Runtime& runtime, int number)
{
    runtime.Store().SetInt(GameManager::ISTUTORIAL, 2);
    DataSaver::PlayerData().AdRemoved(true);
    StartGame(runtime);
    RunUntil(runtime, [&] { return MenuRunning(runtime); });
    GameManager::Instance()->LoadScene(number + 1, false);
    RunUntil(runtime, [&] { return runtime.ActiveScene() == number + 1 && !GameManager::Instance()->IsChangingScene(); });
}

// Sends every pooled dot flying, as a stream does while the player aims.
void LaunchDots(Runtime& runtime)
{
    CircleSpawner& launcher = *CircleSpawner::Instance();
    float angle = 0.2f;
    for (auto& handle : launcher.AllCircles) {
        Circle& dot = *handle.Get();
        dot.Owner().Show();
        dot.Owner().SetWorldPosition(launcher.Position());
        dot.rigidBody->SetVelocity({ 10 * std::cos(angle), 10 * std::sin(angle) });
        angle += 0.18f;
    }
    runtime.RunFrame(Frame);
}

void BM_BusiestLevelFrame(benchmark::State& state)
{
    Runtime runtime(Config(std::nullopt));
    int level = BusiestLevel();
    StartLevel(runtime, level);
    auto read = ReadLevelFile(LevelFiles(BRIMOZA_ASSET_DIR)[level - 1]);
    AimAndRelease(runtime, read.level->hint.degrees, 5);
    int frames = 0;
    for (auto _ : state) {
        // Both the ball's flight and the dots' hide timers are short: start them again now and then.
        if (frames++ % 30 == 0) {
            state.PauseTiming();
            LaunchDots(runtime);
            state.ResumeTiming();
        }
        runtime.RunFrame(Frame);
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From the level's start to its outcome along the hint, in a game that has been running (its clips
// made, its text table loaded): game time over wall time.
void BM_LevelPlayedAlongItsHint(benchmark::State& state)
{
    Runtime runtime(Config(std::nullopt));
    auto read = ReadLevelFile(LevelFiles(BRIMOZA_ASSET_DIR)[0]);
    StartLevel(runtime, 1);
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameManager::Instance()->LoadScene(2, false);
        RunUntil(runtime, [&] { return runtime.ActiveScene() == 2 && !GameManager::Instance()->IsChangingScene(); });
        double started = runtime.clock.realTime;
        auto wallStart = std::chrono::steady_clock::now();
        state.ResumeTiming();
        AimAndRelease(runtime, read.level->hint.degrees, 5);
        RunUntil(runtime, [] { return LevelController::Instance()->LevelEnded; });
        state.PauseTiming();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        gameSeconds += runtime.clock.realTime - started;
        state.ResumeTiming();
    }
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_LevelPlayedAlongItsHint)->Unit(benchmark::kMillisecond)->Iterations(20);

}
}
