// The game as a player runs it, headless on the virtual clock: booting to the running menu, one frame
// of the busiest level with the ball and fifteen dots flying, and a whole level played along its hint.
#include "BenchGame.h"
#include "core/Runtime.h"
#include "flow/GameManager.h"
#include "headless/Aiming.h"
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

namespace brimoza {
namespace {

using bench::Config;
using bench::Frame;
using bench::RunUntil;
using bench::StartLevel;

std::filesystem::path FreshDataFolder()
{
    auto folder = bench::FreshFolder("data");
    std::ofstream(folder / "ads.json") << R"({"privacyDialog": false})";
    return folder;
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
        RunUntil(*runtime, [&] { return bench::MenuRunning(*runtime); });
        state.PauseTiming();
        runtime.reset();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessBootToMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    int level = bench::BusiestLevel();
    StartLevel(runtime, level);
    AimAndRelease(runtime, bench::HintDegrees(level), 5);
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

// Every frame of the ball's real flight along the busiest level's hint, from launch to outcome, over
// and over: bounces, breaking walls, their bursts and the gate, as a player sees them; and the same
// without the effects (effects:0), to show what they cost.
void BM_BusiestLevelFlightFrame(benchmark::State& state)
{
    Runtime runtime(Config(std::nullopt));
    int level = bench::BusiestLevel();
    float degrees = bench::HintDegrees(level);
    StartLevel(runtime, level, state.range(0) ? Effects::On : Effects::Off);
    AimAndRelease(runtime, degrees, 5);
    for (auto _ : state) {
        if (bench::LevelOver()) {
            state.PauseTiming();
            bench::LoadLevel(runtime, level);
            AimAndRelease(runtime, degrees, 5);
            state.ResumeTiming();
        }
        runtime.RunFrame(Frame);
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_BusiestLevelFlightFrame)->ArgName("effects")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
        bench::LoadLevel(runtime, 1);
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
