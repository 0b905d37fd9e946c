#pragma once
// The pixels SDL's software renderer draws on, for the drawing it does slowly: blending one pixel and
// one division at a time, a see-through rectangle (the dimming behind a panel), a see-through shape,
// which it blends triangle by triangle, each through a picture made for it alone, and an opaque shape
// filled as a rectangle for each row of pixels. Drawn here straight into the output, several pixels
// at a time with the same arithmetic, the pixels come out the same.
#include "core/render/PixelRuns.h"
#include "core/render/SdlHandles.h"
#include <SDL.h>
#include <vector>

namespace brimoza {

class OutputSurface {
public:
    // `target` must outlive this. A software renderer drawing into a window finds the window's
    // surface itself; one made over a surface of its own must be given it, as SDL does not tell.
    explicit OutputSurface(SDL_Renderer* target, SDL_Surface* given = nullptr);

    // Each blends after the drawing already queued, inside the renderer's clip, and returns false
    // when it cannot (another renderer, drawing into a texture, a pixel format other than 32-bit
    // ARGB or XRGB): the caller then draws through SDL.
    //
    // Blends `colour` over `rect` exactly as SDL_RenderFillRect does under SDL_BLENDMODE_BLEND.
    bool BlendRect(const SDL_Rect& rect, SDL_Color colour);
    // Blends `colour` over every pixel of `runs`, once for each run that covers it, exactly as the
    // software renderer blends a picture of that colour over them. Its blitter differs from one
    // processor to another; where it does not blend as this does, this returns false.
    bool BlendRuns(const std::vector<PixelRun>& runs, SDL_Color colour);
    // Fills the pixels of `runs` with the opaque `colour`, as SDL_RenderFillRects does for each run's
    // rectangle, without the cost SDL adds to every rectangle.
    bool FillRuns(const std::vector<PixelRun>& runs, SDL_Color colour);
    // Whether the output's pixels can be reached now: a software renderer drawing into its surface.
    bool Reachable() { return DirectSurface() != nullptr; }
    // A layer to keep some of the output's pixels in: a surface of the output's size and pixel
    // format, made again when the output's size changed. False when the output cannot be reached.
    bool FitLayer(SurfacePtr& layer);
    // Copies `area` of the output, with the drawing queued so far done, into the same place of
    // `layer`, which FitLayer made.
    bool CopyInto(SDL_Surface& layer, const SDL_Rect& area);
    // Copies `area` of `layer` back onto the output, inside the renderer's clip, blending `colour`
    // over every pixel on the way: the pixels of the copy followed by BlendRect(area, colour), in
    // one pass over them rather than two. A colour with no alpha copies them as they are.
    bool CopyFrom(const SDL_Surface& layer, const SDL_Rect& area, SDL_Color colour);

private:
    SDL_Surface* DirectSurface();
    bool BlitsAsWeDo(const SDL_PixelFormat& output);

    SDL_Renderer* m_target;
    SDL_Surface* m_given;
    bool m_software { false };
    Uint32 m_checkedFormat { SDL_PIXELFORMAT_UNKNOWN };
    bool m_blitsAsWeDo { false };
};

}
