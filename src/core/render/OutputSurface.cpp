#include "core/render/OutputSurface.h"
#include "core/render/SdlHandles.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brimoza {

namespace {
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "a pixel's channels are taken as the bytes of its value, lowest first");

// Four pixels' four channels each, widened so that a channel times 255 fits.
constexpr int PixelsAtOnce = 4;
using Channels = std::uint16_t __attribute__((vector_size(8 * PixelsAtOnce)));
using Pixels = std::uint8_t __attribute__((vector_size(4 * PixelsAtOnce)));

// A channel becomes (channel * keep) / 255 or / 256, rounded down, plus add: the colour already
// weighted by its alpha.
struct Blend {
    Channels keep;
    Channels add;
    bool byTwoFiftyFive;

    // Channels in the byte order of a pixel, lowest first: blue, green, red, alpha.
    static Blend Of(std::uint16_t keepColour, std::uint16_t keepAlpha, const std::uint16_t (&add)[4], bool byTwoFiftyFive)
    {
        Blend blend {};
        for (int i = 0; i < 4 * PixelsAtOnce; i += 4) {
            blend.keep[i] = blend.keep[i + 1] = blend.keep[i + 2] = keepColour;
            blend.keep[i + 3] = keepAlpha;
            for (int c = 0; c < 4; ++c)
                blend.add[i + c] = add[c];
        }
        blend.byTwoFiftyFive = byTwoFiftyFive;
        return blend;
    }

    // For t up to 255 * 255, (t + 1 + t / 256) / 256 is t / 255 rounded down.
    void Apply(const std::uint8_t* from, std::uint8_t* to) const
    {
        Pixels pixels;
        std::memcpy(&pixels, from, sizeof pixels);
        Channels t = __builtin_convertvector(pixels, Channels) * keep;
        Channels kept = byTwoFiftyFive ? (t + 1 + (t >> 8)) >> 8 : t >> 8;
        pixels = __builtin_convertvector(kept + add, Pixels);
        std::memcpy(to, &pixels, sizeof pixels);
    }

    // The same for one pixel, the last of a row or one of a column.
    void ApplyOne(const std::uint8_t* from, std::uint8_t* to) const
    {
        for (int c = 0; c < 4; ++c) {
            unsigned t = from[c] * unsigned(keep[c]);
            to[c] = static_cast<std::uint8_t>((byTwoFiftyFive ? (t + 1 + (t >> 8)) >> 8 : t >> 8) + add[c]);
        }
    }
    void ApplyOne(std::uint8_t* bytes) const { ApplyOne(bytes, bytes); }

    // `count` pixels `step` bytes apart, blended in place.
    void Along(std::uint8_t* first, int count, std::ptrdiff_t step) const
    {
        if (step == 4) {
            Across(first, first, count);
            return;
        }
        for (int done = 0; done < count; ++done)
            ApplyOne(first + done * step);
    }

    // `count` pixels side by side, read from `from` and written blended to `to`.
    void Across(const std::uint8_t* from, std::uint8_t* to, int count) const
    {
        int done = 0;
#if defined(__SSE2__)
        if (byTwoFiftyFive)
            done = AcrossByTwoFiftyFive(from, to, count);
#endif
        for (; done + PixelsAtOnce <= count; done += PixelsAtOnce)
            Apply(from + 4 * done, to + 4 * done);
        for (; done < count; ++done)
            ApplyOne(from + 4 * done, to + 4 * done);
    }

#if defined(__SSE2__)
    // For t up to 255 * 255, t / 255 rounded down is also the high half of t * 0x8081 shifted down
    // by 7 more: half the steps, with the multiply that keeps a product's high half. A fade over the
    // whole screen blends every pixel of it each frame. Returns how many pixels it blended.
    int AcrossByTwoFiftyFive(const std::uint8_t* from, std::uint8_t* to, int count) const
    {
        // Two pixels' channels: the same for each half of four pixels.
        __m128i keepHalf, addHalf;
        std::memcpy(&keepHalf, &keep, sizeof keepHalf);
        std::memcpy(&addHalf, &add, sizeof addHalf);
        const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081)), zero = _mm_setzero_si128();
        auto blendHalf = [&](__m128i channels) {
            return _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(channels, keepHalf), reciprocal), 7), addHalf);
        };
        int done = 0;
        for (; done + 4 <= count; done += 4) {
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * done));
            __m128i low = blendHalf(_mm_unpacklo_epi8(pixels, zero)), high = blendHalf(_mm_unpackhi_epi8(pixels, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * done), _mm_packus_epi16(low, high));
        }
        return done;
    }
#endif
};

// SDL_RenderFillRect's blend: the colour weighted by alpha / 255 (an XRGB pixel's top byte ends zero).
Blend FillBlend(SDL_Color colour, bool hasAlpha)
{
    unsigned alpha = colour.a;
    auto inverse = static_cast<std::uint16_t>(255 - alpha);
    auto weighted = [alpha](unsigned channel) { return static_cast<std::uint16_t>(channel * alpha / 255); };
    return Blend::Of(inverse, hasAlpha ? inverse : 0, { weighted(colour.b), weighted(colour.g), weighted(colour.r), static_cast<std::uint16_t>(hasAlpha ? alpha : 0) },
        true);
}

// The blend of SDL's blitter on x86 (its MMX one): each channel weighted by alpha / 256, the
// picture's alpha by 255 / 256, whatever the output keeps in that byte.
Blend BlitBlend(SDL_Color colour)
{
    unsigned alpha = colour.a;
    auto weighted = [alpha](unsigned channel) { return static_cast<std::uint16_t>(channel * alpha >> 8); };
    auto inverse = static_cast<std::uint16_t>(255 - alpha);
    return Blend::Of(inverse, inverse, { weighted(colour.b), weighted(colour.g), weighted(colour.r), weighted(255) }, false);
}

std::uint8_t* PixelAt(const SDL_Surface& surface, int x, int y)
{
    return static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch + 4 * x;
}

bool IsRgb32(const SDL_PixelFormat& format)
{
    return format.BitsPerPixel == 32 && format.Rmask == 0xFF0000 && format.Gmask == 0xFF00 && format.Bmask == 0xFF;
}

// The part of the surface drawing reaches: the renderer's clip.
SDL_Rect Reach(SDL_Renderer* target, const SDL_Surface& surface)
{
    SDL_Rect bounds { 0, 0, surface.w, surface.h }, clip;
    if (SDL_RenderIsClipEnabled(target)) {
        SDL_RenderGetClipRect(target, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds))
            return {};
    }
    return bounds;
}

bool SameShape(const SDL_Surface& layer, const SDL_Surface& output)
{
    return layer.w == output.w && layer.h == output.h && layer.format->format == output.format->format;
}
}

OutputSurface::OutputSurface(SDL_Renderer* target, SDL_Surface* given)
    : m_target(target)
    , m_given(given)
{
    SDL_RendererInfo info;
    m_software = target && SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The output's surface, with the drawing queued so far done, when this can write to it as the
// renderer would.
SDL_Surface* OutputSurface::DirectSurface()
{
    if (!m_software || SDL_GetRenderTarget(m_target))
        return nullptr;
    SDL_Rect viewport;
    SDL_RenderGetViewport(m_target, &viewport);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(m_target, &scaleX, &scaleY);
    if (viewport.x != 0 || viewport.y != 0 || scaleX != 1 || scaleY != 1 || SDL_RenderFlush(m_target) != 0)
        return nullptr;
    SDL_Surface* surface = m_given;
    if (!surface)
        if (SDL_Window* window = SDL_RenderGetWindow(m_target))
            surface = SDL_GetWindowSurface(window);
    return surface && IsRgb32(*surface->format) && !SDL_MUSTLOCK(surface) ? surface : nullptr;
}

bool OutputSurface::BlendRect(const SDL_Rect& rect, SDL_Color colour)
{
    SDL_Surface* surface = DirectSurface();
    if (!surface)
        return false;
    // SDL fills at least one pixel across, however thin the rectangle.
    SDL_Rect filled { rect.x, rect.y, std::max(rect.w, 1), std::max(rect.h, 1) }, reach = Reach(m_target, *surface), inside;
    if (!SDL_IntersectRect(&filled, &reach, &inside))
        return true;
    Blend blend = FillBlend(colour, surface->format->Amask != 0);
    for (int y = inside.y; y < inside.y + inside.h; ++y)
        blend.Along(PixelAt(*surface, inside.x, y), inside.w, 4);
    return true;
}

bool OutputSurface::BlendRuns(const std::vector<PixelRun>& runs, SDL_Color colour)
{
    SDL_Surface* surface = DirectSurface();
    if (!surface || !BlitsAsWeDo(*surface->format))
        return false;
    Blend blend = BlitBlend(colour);
    SDL_Rect reach = Reach(m_target, *surface);
    for (const PixelRun& run : runs) {
        SDL_Rect rect = run.Rect(), inside;
        if (!SDL_IntersectRect(&rect, &reach, &inside))
            continue;
        std::uint8_t* first = PixelAt(*surface, inside.x, inside.y);
        if (run.column)
            blend.Along(first, inside.h, surface->pitch);
        else
            blend.Along(first, inside.w, 4);
    }
    return true;
}

bool OutputSurface::FitLayer(SurfacePtr& layer)
{
    SDL_Surface* surface = DirectSurface();
    if (!surface)
        return false;
    if (!layer || !SameShape(*layer, *surface))
        layer.reset(SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, surface->format->format));
    return layer != nullptr;
}

bool OutputSurface::CopyInto(SDL_Surface& layer, const SDL_Rect& area)
{
    SDL_Surface* surface = DirectSurface();
    if (!surface || !SameShape(layer, *surface))
        return false;
    SDL_Rect bounds { 0, 0, surface->w, surface->h }, inside;
    if (!SDL_IntersectRect(&area, &bounds, &inside))
        return true;
    for (int y = inside.y; y < inside.y + inside.h; ++y)
        std::memcpy(PixelAt(layer, inside.x, y), PixelAt(*surface, inside.x, y), 4 * static_cast<std::size_t>(inside.w));
    return true;
}

bool OutputSurface::CopyFrom(const SDL_Surface& layer, const SDL_Rect& area, SDL_Color colour)
{
    SDL_Surface* surface = DirectSurface();
    if (!surface || !SameShape(layer, *surface))
        return false;
    SDL_Rect reach = Reach(m_target, *surface), copied;
    if (!SDL_IntersectRect(&area, &reach, &copied))
        return true;
    Blend blend = FillBlend(colour, surface->format->Amask != 0);
    for (int y = copied.y; y < copied.y + copied.h; ++y) {
        const std::uint8_t* from = PixelAt(layer, copied.x, y);
        std::uint8_t* to = PixelAt(*surface, copied.x, y);
        // A colour that is not there at all draws nothing, as drawing it would.
        if (colour.a == 0)
            std::memcpy(to, from, 4 * static_cast<std::size_t>(copied.w));
        else
            blend.Across(from, to, copied.w);
    }
    return true;
}

bool OutputSurface::FillRuns(const std::vector<PixelRun>& runs, SDL_Color colour)
{
    SDL_Surface* surface = DirectSurface();
    if (!surface)
        return false;
    Uint32 value = SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a);
    SDL_Rect reach = Reach(m_target, *surface);
    for (const PixelRun& run : runs) {
        SDL_Rect rect = run.Rect(), inside;
        if (!SDL_IntersectRect(&rect, &reach, &inside))
            continue;
        if (!run.column) {
            std::fill_n(reinterpret_cast<Uint32*>(PixelAt(*surface, inside.x, inside.y)), inside.w, value);
            continue;
        }
        for (int y = inside.y; y < inside.y + inside.h; ++y)
            std::memcpy(PixelAt(*surface, inside.x, y), &value, sizeof value);
    }
    return true;
}

// Asks SDL's blitter once per output format: every alpha over every channel value, from pictures of
// many colours, in the formats the renderer blends a see-through triangle with.
bool OutputSurface::BlitsAsWeDo(const SDL_PixelFormat& output)
{
    if (output.format == m_checkedFormat)
        return m_blitsAsWeDo;
    m_checkedFormat = output.format;
    m_blitsAsWeDo = false;
    constexpr int Width = 256, Height = 254;
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888));
    SurfacePtr blitted(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, output.format));
    SurfacePtr ours(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, output.format));
    if (!picture || !blitted || !ours || SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND) != 0)
        return false;
    auto colourAt = [](int x, int y) { return SDL_Color { Uint8(x * 7 + y), Uint8(x * 13 + 3 * y), Uint8(x * 29 + 5 * y), Uint8(y + 1) }; };
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            SDL_Color c = colourAt(x, y);
            static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] = Uint32(c.a) << 24 | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
            Uint32 under = Uint32(x ^ 0xA5) << 24 | Uint32(x) << 16 | Uint32(255 - x) << 8 | Uint32(x ^ 0x3C);
            static_cast<Uint32*>(blitted->pixels)[y * blitted->pitch / 4 + x] = under;
            static_cast<Uint32*>(ours->pixels)[y * ours->pitch / 4 + x] = under;
        }
    if (SDL_BlitSurface(picture.get(), nullptr, blitted.get(), nullptr) != 0)
        return false;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            BlitBlend(colourAt(x, y)).ApplyOne(PixelAt(*ours, x, y));
    m_blitsAsWeDo = std::memcmp(blitted->pixels, ours->pixels, static_cast<std::size_t>(ours->pitch) * Height) == 0;
    return m_blitsAsWeDo;
}

}
