// The real main menu with its level grid, ball shop and leaderboard built: booting to it, an idle
// frame drawn by the software renderer, and a panel switch there and back.
#include "BenchGame.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/render/Renderer.h"
#include "core/render/SdlHandles.h"
#include "core/store/KeyValueStore.h"
#include "menu/MainMenu.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace brimoza {
namespace {

using bench::Frame;

// A player past the tutorial, so the menu's main panel is what shows.
std::filesystem::path PlayerFolder()
{
    auto folder = bench::FreshFolder("menu");
    std::ofstream(folder / "ads.json") << R"({"privacyDialog": false})";
    Runtime seed(bench::Config(folder));
    seed.Store().SetInt(GameManager::ISTUTORIAL, 2);
    return folder;
}

void BM_BootToMainPanel(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = PlayerFolder();
        state.ResumeTiming();
        auto runtime = std::make_unique<Runtime>(bench::Config(folder));
        bench::BootToMenu(*runtime);
        state.PauseTiming();
        runtime.reset();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootToMainPanel)->Unit(benchmark::kMillisecond)->Iterations(20);

struct DrawnMenu {
    std::filesystem::path folder { PlayerFolder() };
    Runtime runtime { bench::Config(folder) };
    SurfacePtr surface { SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888) };
    RendererPtr software { SDL_CreateSoftwareRenderer(surface.get()) };
    std::unique_ptr<Renderer> renderer { std::make_unique<Renderer>(software.get(), *surface) };

    DrawnMenu()
    {
        bench::BootToMenu(runtime);
        Frames(120);
    }
    ~DrawnMenu()
    {
        renderer.reset();
        std::filesystem::remove_all(folder);
    }
    bool Frame()
    {
        runtime.RunFrame(bench::Frame);
        bool drawn = renderer->Draw(runtime);
        SDL_RenderFlush(software.get());
        return drawn;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
};

// Target: under 0.5 ms a frame while the player looks at the main panel.
void BM_MainPanelIdleFrame(benchmark::State& state)
{
    DrawnMenu menu;
    int drawn = 0;
    for (auto _ : state)
        drawn += menu.Frame();
    state.counters["drawn share"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainPanelIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// To the ball shop and back behind the overlay, 1.2 s of frames each way. After the first time no
// label text is rasterised again: the counter is the texts made on every later switch.
void BM_PanelSwitchThereAndBack(benchmark::State& state)
{
    DrawnMenu menu;
    MainMenu& main = *MainMenu::Instance();
    Handle<Entity> shop = menu.runtime.FindByName("BallShopPanel")->GetHandle();
    auto switchThereAndBack = [&] {
        main.SwitchTo(shop, main.MainPanel, 4);
        menu.Frames(72);
        main.SwitchTo(main.MainPanel, shop, -1);
        menu.Frames(72);
    };
    switchThereAndBack();
    std::size_t before = menu.renderer->TextsRasterised();
    for (auto _ : state)
        switchThereAndBack();
    state.counters["texts rasterised later"] = static_cast<double>(menu.renderer->TextsRasterised() - before);
}
BENCHMARK(BM_PanelSwitchThereAndBack)->Unit(benchmark::kMillisecond)->Iterations(10);

}
}
