#include "BenchGame.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/Renderer.h"
#include "core/render/SdlHandles.h"
#include "core/render/SpriteLibrary.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Button.h"
#include "core/ui/EventSystem.h"
#include "core/ui/Label.h"
#include <benchmark/benchmark.h>

#include <fstream>

namespace brimoza {
namespace {

constexpr Colour Night = Colour::FromBytes(24, 28, 58);
constexpr Colour Panel = Colour::FromBytes(40, 46, 92);
constexpr Colour Accent = Colour::FromBytes(255, 181, 71);
constexpr Colour Action = Colour::FromBytes(76, 111, 255);
constexpr Colour Text = Colour::FromBytes(245, 246, 255);

template <class W>
W& Place(Entity& parent, Vec2 centre, Vec2 size, Colour colour, const char* sprite = nullptr)
{
    Entity& entity = parent.World().Create("Widget", &parent);
    entity.SetPosition({ centre.x, centre.y, 0 });
    W& widget = entity.Add<W>();
    widget.width = size.x;
    widget.height = size.y;
    widget.colour = colour;
    if constexpr (std::is_base_of_v<Image, W>)
        if (sprite)
            widget.sprite = SpriteNamed(sprite);
    return widget;
}

Label& Caption(Entity& parent, Vec2 centre, Vec2 size, const char* text, int fontSize)
{
    Label& label = Place<Label>(parent, centre, size, Text);
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

// The main menu at rest: 40 widgets, much like the game's own.
void BuildMenu(Runtime& runtime)
{
    Entity& canvas = runtime.Create("Canvas");
    canvas.Add<Canvas>();
    Place<Image>(canvas, { 270, 480 }, { 540, 960 }, Night);
    Caption(canvas, { 270, 120 }, { 480, 80 }, "BRIMOZA", 64).bold = true;
    Caption(canvas, { 270, 180 }, { 480, 40 }, "Один отскок — одна победа", 24);
    for (int i = 0; i < 3; ++i)
        Place<Image>(canvas, { 200.0f + 70 * i, 250 }, { 56, 56 }, Accent, "star");
    Place<Image>(canvas, { 270, 560 }, { 480, 520 }, Panel, "panel");
    const char* captions[] = { "Играть", "Уровни", "Скорость", "Скины", "Настройки", "Об игре" };
    for (int i = 0; i < 6; ++i) {
        Button& button = Place<Button>(canvas, { 270, 370.0f + 76 * i }, { 400, 64 }, Action, "button");
        Caption(button.Owner(), {}, { 380, 64 }, captions[i], 30).bold = true;
    }
    const char* icons[] = { "sound_on", "music_on", "hint", "lock" };
    for (int i = 0; i < 4; ++i) {
        Button& button = Place<Button>(canvas, { 105.0f + 110 * i, 880 }, { 84, 84 }, Panel, "button");
        Place<Image>(button.Owner(), {}, { 50, 50 }, Text, icons[i]);
    }
    for (int i = 0; i < 11; ++i)
        Place<Image>(canvas, { 70.0f + 40 * i, 320 }, { 12, 12 }, i < 4 ? Accent : Panel, "circle");
    Place<Image>(canvas, { 480, 60 }, { 48, 48 }, Text, "back");
    Place<Image>(canvas, { 60, 60 }, { 48, 48 }, Accent, "spinner");
}

// One frame of the menu with the software renderer, drawn in full every frame or only when changed.
void MenuFrame(benchmark::State& state, bool redrawEveryFrame)
{
    Runtime runtime(RuntimeConfig { .dataDir = std::nullopt, .assetDir = BRIMOZA_ASSET_DIR });
    BuildMenu(runtime);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    {
        Renderer renderer(software.get(), *surface);
        for (auto _ : state) {
            runtime.RunFrame(1.0 / 60);
            if (redrawEveryFrame)
                renderer.Invalidate();
            renderer.Draw(runtime);
            SDL_RenderFlush(software.get());
        }
    }
    state.counters["widgets"] = static_cast<double>(runtime.ui.ShownWidgets().size());
}

// Target: under 0.5 ms of CPU per idle menu frame.
BENCHMARK_CAPTURE(MenuFrame, Idle, false)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// What an animated menu frame costs without a graphics card.
BENCHMARK_CAPTURE(MenuFrame, Redrawn, true)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The game's own main menu of a returning player left alone for ten seconds, drawn every frame from
// boot on as the window draws it: how many frames it hands to the screen. Target: none, as nothing
// on it changes.
void GameMenuPresentsPerSecond(benchmark::State& state)
{
    auto folder = bench::FreshFolder("data");
    std::ofstream(folder / "ads.json") << R"({"privacyDialog": false})";
    Runtime runtime(bench::Config(folder));
    runtime.Store().SetInt(GameManager::ISTUTORIAL, 2);
    StartGame(runtime);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    constexpr int seconds = 10;
    int presented = 0;
    {
        Renderer renderer(software.get(), *surface);
        auto frame = [&] {
            runtime.RunFrame(bench::Frame);
            bool drawn = renderer.Draw(runtime);
            SDL_RenderFlush(software.get());
            return drawn;
        };
        for (int i = 0; i < 600 && !bench::MenuRunning(runtime); ++i)
            frame();
        for (int i = 0; i < 120; ++i)
            frame();
        for (auto _ : state) {
            presented = 0;
            for (int i = 0; i < seconds * 60; ++i)
                presented += frame() ? 1 : 0;
        }
    }
    std::filesystem::remove_all(folder);
    state.counters["presents_per_second"] = static_cast<double>(presented) / seconds;
}
BENCHMARK(GameMenuPresentsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

// Frames of the busiest shipped level, drawn as the window draws them, at the reference size and at a
// phone's full 1080x1920: waiting for the player (the motes drifting), and while the ball flies along
// its hint. Target: under 0.5 ms of CPU for a flight frame at 1080x1920. Without the effects
// (effects:0) it shows what the trail and the bursts cost to draw.
void LevelFrameDrawn(benchmark::State& state, bool flying)
{
    int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
    Runtime runtime(bench::Config(std::nullopt));
    int level = bench::BusiestLevel();
    float degrees = bench::HintDegrees(level);
    // Let the level come in and settle, as a player's aim only begins once it is shown: the fade of a
    // level coming in is no flight frame.
    auto settle = [&] {
        for (int i = 0; i < 8 * 60; ++i)
            runtime.RunFrame(bench::Frame);
    };
    bench::StartLevel(runtime, level, state.range(1) ? Effects::On : Effects::Off);
    settle();
    if (flying)
        AimAndRelease(runtime, degrees, 5);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    int drawn = 0;
    double changedPixels = 0;
    {
        Renderer renderer(software.get(), *surface);
        renderer.Draw(runtime);
        for (auto _ : state) {
            if (flying && bench::LevelOver()) {
                state.PauseTiming();
                bench::LoadLevel(runtime, level);
                settle();
                AimAndRelease(runtime, degrees, 5);
                state.ResumeTiming();
            }
            runtime.RunFrame(bench::Frame);
            if (renderer.Draw(runtime)) {
                ++drawn;
                for (const SDL_Rect& area : renderer.ChangedAreas())
                    changedPixels += static_cast<double>(area.w) * area.h;
            }
            SDL_RenderFlush(software.get());
        }
    }
    state.counters["level"] = level;
    state.counters["changed_share"] = changedPixels / (static_cast<double>(width) * height * static_cast<double>(state.iterations()));
    state.counters["drawn_share"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
// The four seconds after the busiest level is won, drawn as the window draws them: the burst, the
// emoji, then the win panel coming in over a dimming screen, where every pixel changes for about a
// second. Reported per frame.
void LevelWonFramesDrawn(benchmark::State& state)
{
    int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
    Runtime runtime(bench::Config(std::nullopt));
    int level = bench::BusiestLevel();
    bench::StartLevel(runtime, level);
    for (int i = 0; i < 8 * 60; ++i)
        runtime.RunFrame(bench::Frame);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    Renderer renderer(software.get(), *surface);
    constexpr int Frames = 4 * 60;
    for (auto _ : state) {
        state.PauseTiming();
        bench::LoadLevel(runtime, level);
        for (int i = 0; i < 8 * 60; ++i)
            runtime.RunFrame(bench::Frame);
        AimAndRelease(runtime, bench::HintDegrees(level), 5);
        while (!bench::LevelOver()) {
            runtime.RunFrame(bench::Frame);
            renderer.Draw(runtime);
        }
        SDL_RenderFlush(software.get());
        state.ResumeTiming();
        for (int i = 0; i < Frames; ++i) {
            runtime.RunFrame(bench::Frame);
            renderer.Draw(runtime);
            SDL_RenderFlush(software.get());
        }
    }
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * Frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LevelWonFramesDrawn)->ArgNames({ "width" })->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_CAPTURE(LevelFrameDrawn, Waiting, false)->ArgNames({ "width", "effects" })->Args({ 540, 1 })->Args({ 1080, 1 })->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(LevelFrameDrawn, Flying, true)->ArgNames({ "width", "effects" })->Args({ 540, 1 })->Args({ 1080, 1 })->Args({ 1080, 0 })->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}
}
