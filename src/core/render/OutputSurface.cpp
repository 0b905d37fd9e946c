#include "core/render/OutputSurface.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace brimoza {

namespace {
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "a pixel's channels are taken as the bytes of its value, lowest first");

// Four pixels' four channels each, widened so that a channel times 255 fits.
constexpr int PixelsAtOnce = 4;
using Channels = std::uint16_t __attribute__((vector_size(8 * PixelsAtOnce)));
using Pixels = std::uint8_t __attribute__((vector_size(4 * PixelsAtOnce)));

// SDL's blend of a channel: value * (255 - alpha) / 255, rounded down, plus the colour already
// multiplied by its alpha. The division is by 255 exactly: for t up to 255 * 255,
// (t + 1 + t / 256) / 256 is t / 255 rounded down.
void BlendSome(std::uint8_t* bytes, Channels keep, Channels add)
{
    Pixels pixels;
    std::memcpy(&pixels, bytes, sizeof pixels);
    Channels t = __builtin_convertvector(pixels, Channels) * keep;
    pixels = __builtin_convertvector(((t + 1 + (t >> 8)) >> 8) + add, Pixels);
    std::memcpy(bytes, &pixels, sizeof pixels);
}

void BlendRow(std::uint8_t* row, int width, Channels keep, Channels add)
{
    int x = 0;
    for (; x + PixelsAtOnce <= width; x += PixelsAtOnce)
        BlendSome(row + 4 * x, keep, add);
    if (x < width) {
        std::uint8_t last[sizeof(Pixels)] {};
        std::size_t left = 4 * static_cast<std::size_t>(width - x);
        std::memcpy(last, row + 4 * x, left);
        BlendSome(last, keep, add);
        std::memcpy(row + 4 * x, last, left);
    }
}
}

OutputSurface::OutputSurface(SDL_Renderer* target, SDL_Surface* given)
    : m_target(target)
    , m_given(given)
{
    SDL_RendererInfo info;
    m_software = target && SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Surface* OutputSurface::Surface() const
{
    if (m_given)
        return m_given;
    SDL_Window* window = SDL_RenderGetWindow(m_target);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool OutputSurface::BlendRect(const SDL_Rect& rect, SDL_Color colour)
{
    if (!m_software || SDL_GetRenderTarget(m_target))
        return false;
    SDL_Surface* surface = Surface();
    if (!surface || surface->format->BitsPerPixel != 32 || surface->format->Rmask != 0xFF0000 || surface->format->Gmask != 0xFF00
        || surface->format->Bmask != 0xFF)
        return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(m_target, &viewport);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(m_target, &scaleX, &scaleY);
    if (viewport.x != 0 || viewport.y != 0 || scaleX != 1 || scaleY != 1)
        return false;
    // SDL fills at least one pixel across, however thin the rectangle.
    SDL_Rect filled { rect.x, rect.y, std::max(rect.w, 1), std::max(rect.h, 1) };
    SDL_Rect bounds { 0, 0, surface->w, surface->h }, clip;
    if (SDL_RenderIsClipEnabled(m_target)) {
        SDL_RenderGetClipRect(m_target, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds))
            return true;
    }
    SDL_Rect inside;
    if (!SDL_IntersectRect(&filled, &bounds, &inside))
        return true;
    if (SDL_RenderFlush(m_target) != 0 || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0))
        return false;
    unsigned alpha = colour.a, inverse = 255 - alpha;
    bool hasAlpha = surface->format->Amask == 0xFF000000u;
    auto red = static_cast<std::uint16_t>(colour.r * alpha / 255), green = static_cast<std::uint16_t>(colour.g * alpha / 255),
         blue = static_cast<std::uint16_t>(colour.b * alpha / 255);
    // Bytes of a pixel, lowest first: blue, green, red, then alpha (which XRGB leaves zero).
    auto keepAlpha = static_cast<std::uint16_t>(hasAlpha ? inverse : 0), addAlpha = static_cast<std::uint16_t>(hasAlpha ? alpha : 0);
    auto k = static_cast<std::uint16_t>(inverse);
    Channels keep, add;
    for (int i = 0; i < 4 * PixelsAtOnce; i += 4) {
        keep[i] = keep[i + 1] = keep[i + 2] = k;
        keep[i + 3] = keepAlpha;
        add[i] = blue;
        add[i + 1] = green;
        add[i + 2] = red;
        add[i + 3] = addAlpha;
    }
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = inside.y; y < inside.y + inside.h; ++y)
        BlendRow(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch + 4 * inside.x, inside.w, keep, add);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return true;
}

}
