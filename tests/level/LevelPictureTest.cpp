// A level in play drawn as the window draws it, redrawing only what changed from frame to frame, is
// the same picture, pixel for pixel, as the level drawn afresh: motes, the ball, the aim dots, breaking
// walls and their bursts, counters and the gate; the win panel coming in over the dimming level, and
// the overlay of a scene change covering and uncovering it.
#include "core/Pointer.h"
#include "core/render/Renderer.h"
#include "core/render/Screenshot.h"
#include "flow/GameManager.h"
#include "level/LevelController.h"
#include "level/LevelFile.h"
#include "support/LevelWorld.h"
#include "support/Picture.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::Picture;

std::string ShippedLevel(int number)
{
    std::ifstream file(LevelFiles(BRIMOZA_ASSET_DIR).at(static_cast<std::size_t>(number - 1)));
    return { std::istreambuf_iterator<char>(file), {} };
}

int DifferingPixels(const Picture& a, const Picture& b)
{
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            differing += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return differing;
}

struct Output {
    int width;
    int height;
};

void PrintTo(const Output& output, std::ostream* out) { *out << output.width << "x" << output.height; }

// A level's frames drawn one after another onto one output, as the window draws them.
struct FrameByFrame {
    LevelWorld& game;
    int width;
    int height;
    SurfacePtr surface { SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) };
    RendererPtr software { SDL_CreateSoftwareRenderer(surface.get()) };
    Renderer renderer { software.get(), *surface };

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            game.runtime->RunFrame(testing::Frame);
            renderer.Draw(*game.runtime);
        }
        SDL_RenderFlush(software.get());
    }
    void ExpectWhole(const std::string& moment)
    {
        std::string error;
        Picture afresh(RenderFrame(*game.runtime, width, height, error));
        ASSERT_TRUE(afresh.Exists()) << error;
        EXPECT_EQ(DifferingPixels(Picture(SurfacePtr(SDL_DuplicateSurface(surface.get()))), afresh), 0) << moment;
    }
};

// Level 12 at its start, drawn once.
class LevelPicture : public ::testing::TestWithParam<Output> {
protected:
    static LevelWorld& Started(LevelWorld& game)
    {
        game.Play(1);
        return game;
    }
    void SetUp() override { frames.renderer.Draw(*game.runtime); }

    std::string level { ShippedLevel(12) };
    float hint { ReadLevelText(level).level->hint.degrees };
    LevelWorld game { { level } };
    FrameByFrame frames { Started(game), GetParam().width, GetParam().height };
};

TEST_P(LevelPicture, RedrawingWhatChangedShowsTheWholeFrame)
{
    frames.Run(90);
    frames.ExpectWhole("waiting for the player");
    game.runtime->pointer.Press(*AimPoint(hint));
    frames.Run(40);
    frames.ExpectWhole("aiming");
    game.runtime->pointer.Release();
    for (int moment = 0; moment < 6; ++moment) {
        frames.Run(37);
        frames.ExpectWhole("in flight");
    }
}

// While a see-through cover fades over the whole screen, what lies under it comes from a layer of its
// own, redrawn only where the motes drift.
TEST_P(LevelPicture, AFadingCoverOverTheLevelShowsTheWholeFrame)
{
    game.Launch(hint);
    for (int frame = 0; frame < 600 && !LevelController::Instance()->LevelEnded; ++frame)
        frames.Run(1);
    ASSERT_TRUE(LevelController::Instance()->LevelEnded);
    for (int moment = 0; moment < 16; ++moment) {
        frames.Run(9);
        frames.ExpectWhole("the win panel coming in, frame " + std::to_string(9 * (moment + 1)));
    }
    GameManager::Instance()->LoadScene(2, false);
    for (int moment = 0; moment < 24; ++moment) {
        frames.Run(5);
        frames.ExpectWhole("the level covered and uncovered, frame " + std::to_string(5 * (moment + 1)));
    }
    EXPECT_GT(frames.renderer.FramesOverVeil(), 20U);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelPicture, ::testing::Values(Output { 540, 960 }, Output { 1080, 1920 }, Output { 701, 1003 }),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// Drifting motes change a few small patches: the rest of the screen is neither drawn nor sent.
TEST(LevelPicture, AWaitingLevelRedrawsOnlyWhereTheMotesAre)
{
    LevelWorld game({ ShippedLevel(12) });
    game.Play(1);
    // Motes live up to seven seconds: by then as many are let go as die.
    testing::RunSeconds(*game.runtime, 8);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    Renderer renderer(software.get(), *surface);
    renderer.Draw(*game.runtime);
    long long changed = 0;
    constexpr int Frames = 120;
    for (int i = 0; i < Frames; ++i) {
        game.runtime->RunFrame(testing::Frame);
        if (renderer.Draw(*game.runtime))
            for (const SDL_Rect& area : renderer.ChangedAreas())
                changed += static_cast<long long>(area.w) * area.h;
    }
    EXPECT_LT(static_cast<double>(changed) / Frames, 540.0 * 960 / 10);
}

}
}
