/*
 * A Picture takes ownership of an SDL surface, converts it once to ARGB8888 and answers lookups
 * with channels from 0 to 255. PixelOf brings a Colour to that scale, so expected and drawn pixels
 * can be compared exactly.
 */
#pragma once
// Reads back what the renderer drew, one pixel at a time, in one pixel format whatever the surface's.
#include "core/Colour.h"
#include "core/Vector.h"
#include "core/render/SdlHandles.h"
#include <SDL.h>
#include <cmath>
#include <ostream>

namespace brimoza::testing {

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& pixel)
{
    return out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
}

inline Pixel PixelOf(Colour colour)
{
    // A channel of 0.5 gives 127.5 and rounds to 128; nothing is clamped.
    return { int(std::lround(colour.r * 255)), int(std::lround(colour.g * 255)), int(std::lround(colour.b * 255)) };
}

class Picture {
public:
    // A null surface or a failed conversion leaves the picture empty, so check Exists() before any
    // other call.
    explicit Picture(SurfacePtr surface)
        : m_surface(surface ? SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr)
    {
    }
    bool Exists() const { return m_surface != nullptr; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    Pixel At(int x, int y) const
    {
        // Pitch is the row length in bytes, padding included; dividing by 4 gives pixels.
        // Coordinates are not checked and must lie inside the picture.
        Uint32 value = static_cast<const Uint32*>(m_surface->pixels)[y * m_surface->pitch / 4 + x];
        Uint8 r, g, b;
        SDL_GetRGB(value, m_surface->format, &r, &g, &b);
        return { r, g, b };
    }
    // Fractions are cut off: (10.9, 3.2) reads pixel (10, 3).
    Pixel At(Vec2 point) const { return At(static_cast<int>(point.x), static_cast<int>(point.y)); }

private:
    SurfacePtr m_surface;
};

}
