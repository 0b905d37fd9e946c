// What a second of play costs the game: rounds of the busiest level played as a player plays them, every
// frame drawn as the window draws it, at 60 frames a second of game time. A round is the windowed
// measurement's: the level waits 3 s, the aim is held 0.5 s along the hint, the ball flies to the win,
// the win plays out for 6 s, and the level starts again. Reported as the percentage of one core that
// the game's own work takes per second of play, for the whole round and for each of its moments. Target:
// under 3 %. Frames run back to back, or paced as on a screen, each one starting 1/60 s after the
// last: a frame after a sleep finds the caches cold, and costs several times as much. The window's
// upload, the sleeps themselves and the sound mixer's thread are the platform's, outside this.
#include "BenchGame.h"
#include "core/Pointer.h"
#include "core/platform/FramePacer.h"
#include "core/render/Renderer.h"
#include "core/render/SdlHandles.h"
#include "headless/Aiming.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <thread>

namespace brimoza {
namespace {

enum Moment {
    Waiting,
    Aiming,
    Flight,
    Won,
    Restart,
    Moments
};
constexpr std::array<const char*, Moments> MomentNames { "waiting", "aiming", "flight", "won", "restart" };

double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Tally {
    std::array<double, Moments> seconds {};
    std::array<int, Moments> frames {};
};

void RoundsOfPlay(benchmark::State& state, bool paced)
{
    int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
    Runtime runtime(bench::Config(std::nullopt));
    int level = bench::BusiestLevel();
    float degrees = bench::HintDegrees(level);
    std::optional<Vec2> aim;
    bench::StartLevel(runtime, level);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    Renderer renderer(software.get(), *surface);
    Tally tally;
    FramePacer pacer;
    auto frame = [&](Moment moment) {
        if (paced)
            std::this_thread::sleep_until(pacer.Next(std::chrono::steady_clock::now(), std::chrono::nanoseconds(std::chrono::seconds(1)) / 60));
        double start = ThreadSeconds();
        runtime.RunFrame(bench::Frame);
        renderer.Draw(runtime);
        SDL_RenderFlush(software.get());
        tally.seconds[moment] += ThreadSeconds() - start;
        ++tally.frames[moment];
    };
    auto frames = [&](Moment moment, int count) {
        for (int i = 0; i < count; ++i)
            frame(moment);
    };
    for (auto _ : state) {
        frames(Waiting, 3 * 60);
        aim = AimPoint(degrees);
        if (!aim) {
            state.SkipWithError("the level has no launcher to aim");
            return;
        }
        runtime.pointer.Press(*aim);
        frames(Aiming, 30);
        runtime.pointer.Release();
        for (int i = 0; i < 60 * 60 && !bench::LevelOver(); ++i)
            frame(Flight);
        frames(Won, 6 * 60);
        GameManager::Instance()->LoadScene(level + 1, false);
        for (int i = 0; i < 600 && (runtime.ActiveScene() != level + 1 || GameManager::Instance()->IsChangingScene()); ++i)
            frame(Restart);
    }
    double seconds = 0;
    int played = 0;
    for (int moment = 0; moment < Moments; ++moment) {
        seconds += tally.seconds[moment];
        played += tally.frames[moment];
        if (tally.frames[moment] > 0)
            state.counters[MomentNames[moment]] = 100 * tally.seconds[moment] / (tally.frames[moment] * bench::Frame);
    }
    state.counters["percent_of_a_core"] = 100 * seconds / (played * bench::Frame);
    state.counters["seconds_a_round"] = played * bench::Frame / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(RoundsOfPlay, BackToBack, false)->ArgName("width")->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(RoundsOfPlay, Paced, true)->ArgName("width")->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->Iterations(2);

}
}
