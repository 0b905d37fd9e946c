// What a level frame costs as levels grow: a closed box built of 4, 10, 100 or 1000 walls that never
// break, with the ball's launcher inside it. Three moments of play: idle (the level waits for the
// player), aiming (the pointer held, dots streaming) and flying (the ball bouncing round the box).
// Targets: under 15 ns per still wall per frame; 1000 walls under 15 us idle and 60 us aiming.
#include "BenchGame.h"
#include "core/Pointer.h"
#include "headless/Aiming.h"
#include "support/ClosedBox.h"

#include <benchmark/benchmark.h>

namespace brimoza::bench {
namespace {

enum Moment {
    Idle,
    Aiming,
    Flying
};

void LevelFrame(benchmark::State& state, Moment moment)
{
    int walls = static_cast<int>(state.range(0));
    OneLevelAssets assets(testing::ClosedBoxLevel(walls));
    Runtime runtime(Config(std::nullopt, assets.Folder()));
    StartLevel(runtime, 1);
    if (moment == Aiming)
        runtime.pointer.Press(*AimPoint(65));
    if (moment == Flying)
        AimAndRelease(runtime, 65, 5);
    for (int i = 0; i < 60; ++i)
        runtime.RunFrame(Frame);
    for (auto _ : state)
        runtime.RunFrame(Frame);
    state.counters["walls"] = walls;
    state.counters["ns_per_wall"] = benchmark::Counter(static_cast<double>(state.iterations()) * walls,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["still_in_level"] = LevelOver() ? 0 : 1;
}

BENCHMARK_CAPTURE(LevelFrame, Idle, Idle)->Arg(4)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, Aiming, Aiming)->Arg(4)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, Flying, Flying)->Arg(4)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}
}
