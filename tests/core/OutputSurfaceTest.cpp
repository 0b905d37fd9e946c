#include "core/render/OutputSurface.h"
#include "core/render/SdlHandles.h"
#include <vector>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>

namespace brimoza {
namespace {

// Every channel value under every alpha: a 256x256 target whose pixel (x, y) holds x in each colour
// channel and y in its alpha, blended over with colours of every alpha.
struct Target {
    SurfacePtr surface;
    RendererPtr renderer;
};

Target Ramp(Uint32 format)
{
    Target target { SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format)), nullptr };
    // The top byte is set even where the format has no alpha: blending a see-through picture over
    // such a surface leaves one there.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            static_cast<Uint32*>(target.surface->pixels)[y * target.surface->pitch / 4 + x] = Uint32(y) << 24 | (SDL_MapRGB(target.surface->format, Uint8(x), Uint8(255 - x), Uint8(x ^ 0x5A)) & 0xFFFFFF);
    target.renderer.reset(SDL_CreateSoftwareRenderer(target.surface.get()));
    SDL_SetRenderDrawBlendMode(target.renderer.get(), SDL_BLENDMODE_BLEND);
    return target;
}

bool SamePixels(const Target& a, const Target& b)
{
    SDL_RenderFlush(a.renderer.get());
    SDL_RenderFlush(b.renderer.get());
    return std::memcmp(a.surface->pixels, b.surface->pixels, static_cast<std::size_t>(a.surface->pitch) * 256) == 0;
}

TEST(OutputSurface, BlendsARectangleAsTheSoftwareRendererDoes)
{
    std::mt19937 random(11);
    struct Case {
        SDL_Rect rect;
        const SDL_Rect* clip;
    };
    SDL_Rect clip { 17, 9, 200, 230 };
    // Odd widths leave a last pixel of a row on its own; rectangles poke out of the target and the
    // clip; one of no width, which SDL still fills a pixel wide.
    const Case cases[] { { { 0, 0, 256, 256 }, nullptr }, { { 3, 5, 101, 77 }, nullptr }, { { -40, 200, 90, 90 }, nullptr },
        { { 10, 0, 1, 256 }, &clip }, { { 0, 30, 255, 7 }, &clip }, { { 120, 40, 0, 50 }, nullptr }, { { 300, 10, 5, 5 }, nullptr } };
    std::vector<int> everyAlpha;
    for (int alpha = 1; alpha < 255; ++alpha)
        everyAlpha.push_back(alpha);
    const std::vector<int> someAlphas { 1, 2, 77, 128, 200, 254 };
    for (Uint32 format : { SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888 })
        for (const Case& c : cases)
            // The whole target under every alpha: every channel value times every weight.
            for (int alpha : &c == cases ? everyAlpha : someAlphas) {
                SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " rect " << c.rect.x << "," << c.rect.y << " "
                                                << c.rect.w << "x" << c.rect.h << " alpha " << alpha);
                SDL_Color colour { Uint8(random()), Uint8(random()), Uint8(random()), Uint8(alpha) };
                Target expected = Ramp(format), actual = Ramp(format);
                SDL_RenderSetClipRect(expected.renderer.get(), c.clip);
                SDL_RenderSetClipRect(actual.renderer.get(), c.clip);
                // Something queued before the blend must land first.
                for (const Target* target : { &expected, &actual }) {
                    SDL_SetRenderDrawColor(target->renderer.get(), 9, 99, 199, 150);
                    SDL_Rect under { 50, 50, 60, 60 };
                    SDL_RenderFillRect(target->renderer.get(), &under);
                    SDL_SetRenderDrawColor(target->renderer.get(), colour.r, colour.g, colour.b, colour.a);
                }
                SDL_RenderFillRect(expected.renderer.get(), &c.rect);
                OutputSurface output(actual.renderer.get(), actual.surface.get());
                ASSERT_TRUE(output.BlendRect(c.rect, colour));
                ASSERT_TRUE(SamePixels(expected, actual));
            }
}

// A layer copied back with a see-through colour blended on the way is the copy with the colour then
// filled over it; with no alpha, the copy alone. Only what lies inside the clip changes.
TEST(OutputSurface, CopiesALayerBackBlendingAColourOnTheWay)
{
    SDL_Rect clip { 3, 9, 250, 230 }, area { 0, 5, 256, 240 };
    for (Uint32 format : { SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888 })
        for (int alpha : { 0, 1, 77, 200, 254 }) {
            SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " alpha " << alpha);
            SDL_Color colour { 40, Uint8(255 - alpha), 201, Uint8(alpha) };
            // The layer is kept from a picture of every channel value under every alpha.
            Target kept = Ramp(format), expected = Ramp(format), actual = Ramp(format);
            OutputSurface keeping(kept.renderer.get(), kept.surface.get());
            SurfacePtr layer;
            ASSERT_TRUE(keeping.FitLayer(layer));
            ASSERT_TRUE(keeping.CopyInto(*layer, { 0, 0, 256, 256 }));
            for (const Target* target : { &expected, &actual }) {
                SDL_FillRect(target->surface.get(), nullptr, SDL_MapRGB(target->surface->format, 7, 70, 170));
                SDL_RenderSetClipRect(target->renderer.get(), &clip);
            }
            SDL_Rect copied;
            SDL_IntersectRect(&area, &clip, &copied);
            SDL_SetSurfaceBlendMode(kept.surface.get(), SDL_BLENDMODE_NONE);
            SDL_BlitSurface(kept.surface.get(), &copied, expected.surface.get(), &copied);
            if (alpha > 0) {
                SDL_SetRenderDrawColor(expected.renderer.get(), colour.r, colour.g, colour.b, colour.a);
                SDL_RenderFillRect(expected.renderer.get(), &area);
            }
            OutputSurface output(actual.renderer.get(), actual.surface.get());
            ASSERT_TRUE(output.CopyFrom(*layer, area, colour));
            ASSERT_TRUE(SamePixels(expected, actual));
        }
}

// Runs along rows and columns, overlapping, one poking out of the clip: each blended as SDL blits a
// picture of the colour over it.
TEST(OutputSurface, BlendsRunsAsTheSoftwareRendererBlitsAPicture)
{
    const std::vector<PixelRun> runs { { 5, 3, 200 }, { 6, 0, 256 }, { 5, 100, 101 }, { 40, 2, 250, true }, { 41, 0, 256, true },
        { 100, 5, 6 }, { 6, 10, 20 } };
    SDL_Rect clip { 0, 4, 256, 240 };
    for (Uint32 format : { SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888 })
        for (int alpha : { 1, 2, 77, 128, 200, 254 }) {
            SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " alpha " << alpha);
            SDL_Color colour { Uint8(alpha * 3), Uint8(255 - alpha), Uint8(alpha ^ 0x33), Uint8(alpha) };
            Target expected = Ramp(format), actual = Ramp(format);
            for (const Target* target : { &expected, &actual })
                SDL_RenderSetClipRect(target->renderer.get(), &clip);
            for (const PixelRun& run : runs) {
                SDL_Rect rect = run.Rect();
                SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_ARGB8888));
                SDL_FillRect(picture.get(), nullptr, SDL_MapRGBA(picture->format, colour.r, colour.g, colour.b, colour.a));
                TexturePtr texture(SDL_CreateTextureFromSurface(expected.renderer.get(), picture.get()));
                SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(expected.renderer.get(), texture.get(), nullptr, &rect);
            }
            OutputSurface output(actual.renderer.get(), actual.surface.get());
            bool blended = output.BlendRuns(runs, colour);
#if defined(__x86_64__)
            // Here SDL blends with its MMX blitter, which this matches.
            ASSERT_TRUE(blended);
#endif
            if (blended) {
                ASSERT_TRUE(SamePixels(expected, actual));
            }
        }
}

// A window's software renderer queues its drawing: what was queued before the blend lands under it.
TEST(OutputSurface, FindsAWindowsSurfaceAndBlendsAfterTheQueuedDrawing)
{
    // As the game's window does: its surface is plain memory, not a texture of a graphics renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        struct Window {
            std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window { nullptr, SDL_DestroyWindow };
            RendererPtr renderer;
        } windows[2];
        for (Window& w : windows) {
            w.window.reset(SDL_CreateWindow("blend", 0, 0, 64, 48, SDL_WINDOW_HIDDEN));
            ASSERT_TRUE(w.window) << SDL_GetError();
            w.renderer.reset(SDL_CreateRenderer(w.window.get(), -1, SDL_RENDERER_SOFTWARE));
            ASSERT_TRUE(w.renderer) << SDL_GetError();
            SDL_SetRenderDrawBlendMode(w.renderer.get(), SDL_BLENDMODE_NONE);
            for (int x = 0; x < 64; x += 4) {
                SDL_SetRenderDrawColor(w.renderer.get(), Uint8(x * 4), Uint8(200 - x), 40, 255);
                SDL_Rect stripe { x, 0, 4, 48 };
                SDL_RenderFillRect(w.renderer.get(), &stripe);
            }
            SDL_SetRenderDrawBlendMode(w.renderer.get(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(w.renderer.get(), 250, 10, 120, 90);
        }
        SDL_Rect rect { 5, 3, 51, 40 };
        SDL_RenderFillRect(windows[0].renderer.get(), &rect);
        OutputSurface output(windows[1].renderer.get());
        ASSERT_TRUE(output.BlendRect(rect, { 250, 10, 120, 90 }));
        for (Window& w : windows)
            SDL_RenderFlush(w.renderer.get());
        SDL_Surface* expected = SDL_GetWindowSurface(windows[0].window.get());
        SDL_Surface* actual = SDL_GetWindowSurface(windows[1].window.get());
        ASSERT_TRUE(expected && actual);
        EXPECT_EQ(std::memcmp(expected->pixels, actual->pixels, static_cast<std::size_t>(expected->pitch) * 48), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

TEST(OutputSurface, LeavesDrawingIntoATextureToSdl)
{
    Target target = Ramp(SDL_PIXELFORMAT_ARGB8888);
    TexturePtr texture(SDL_CreateTexture(target.renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 16, 16));
    ASSERT_TRUE(texture);
    SDL_SetRenderTarget(target.renderer.get(), texture.get());
    OutputSurface output(target.renderer.get(), target.surface.get());
    EXPECT_FALSE(output.BlendRect({ 0, 0, 8, 8 }, { 1, 2, 3, 100 }));
    SDL_SetRenderTarget(target.renderer.get(), nullptr);
    EXPECT_TRUE(output.BlendRect({ 0, 0, 8, 8 }, { 1, 2, 3, 100 }));
}

}
}
