// How long each clip takes to synthesise: the music is made when it first plays, at boot.
#include "core/audio/Synth.h"
#include <benchmark/benchmark.h>

namespace {

void RenderClip(benchmark::State& state, const char* clip)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(brimoza::synth::Render(clip));
}

BENCHMARK_CAPTURE(RenderClip, Music, "music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderClip, Collect, "collect")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderClip, Wall, "wall")->Unit(benchmark::kMicrosecond);

}
