// What a level frame costs as levels grow: a closed box built of 4, 10, 100 or 1000 walls that never
// break, with the ball's launcher inside it. Three moments of play: idle (the level waits for the
// player), aiming (the pointer held, dots streaming) and flying (the ball bouncing round the box).
// Targets: under 15 ns per still wall per frame; 1000 walls under 15 us idle and 60 us aiming.
#include "BenchGame.h"
#include "app/Aiming.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

namespace brimoza::bench {
namespace {

enum Moment { Idle, Aiming, Flying };

// Walls round the box's four sides in proportion to their lengths, the top and bottom rows running
// over the corners so that the box is closed.
std::string ClosedBoxLevel(int walls)
{
    constexpr float halfWidth = 4, halfHeight = 6.8f, thickness = 0.4f;
    // Walls are at least 0.1 long: a thousand of them overlap their neighbours.
    constexpr float minimumPiece = 0.12f;
    const float width = 2 * (halfWidth + thickness / 2), height = 2 * halfHeight - thickness;
    int across = std::max(1, static_cast<int>(std::lround(walls * width / (2 * (width + height)))));
    int down = std::max(1, walls / 2 - across);
    int top = across, bottom = across, left = down, right = walls - 2 * across - down;
    std::ostringstream level;
    level << R"({"aim": [0, -5], "gate": {"at": [0, 7.6], "hits": 99}, "hint": {"degrees": 65}, "walls": [)";
    bool first = true;
    auto row = [&](int count, float fixed, bool horizontal) {
        float length = horizontal ? width : height;
        for (int i = 0; i < count; ++i) {
            float along = -length / 2 + length * (i + 0.5f) / count;
            float x = horizontal ? along : fixed, y = horizontal ? fixed : along;
            float piece = std::max(length / count, minimumPiece);
            float w = horizontal ? piece : thickness, h = horizontal ? thickness : piece;
            level << (first ? "" : ",") << R"({"at": [)" << x << ", " << y << R"(], "size": [)" << w << ", " << h << R"(], "hits": 0})";
            first = false;
        }
    };
    row(top, halfHeight, true);
    row(bottom, -halfHeight, true);
    row(left, -halfWidth, false);
    row(right, halfWidth, false);
    level << "]}";
    return level.str();
}

void LevelFrame(benchmark::State& state, Moment moment)
{
    int walls = static_cast<int>(state.range(0));
    OneLevelAssets assets(ClosedBoxLevel(walls));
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
