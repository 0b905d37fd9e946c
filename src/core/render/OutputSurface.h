#pragma once
// The pixels SDL's software renderer draws on, for the one fill it does slowly: a see-through
// rectangle, such as the dimming behind a panel, which it blends pixel by pixel with a division for
// every channel. Blended here several pixels at a time, with the same arithmetic, the pixels come out
// the same.
#include <SDL.h>

namespace brimoza {

class OutputSurface {
public:
    // `target` must outlive this. A software renderer drawing into a window finds the window's
    // surface itself; one made over a surface of its own must be given it, as SDL does not tell.
    explicit OutputSurface(SDL_Renderer* target, SDL_Surface* given = nullptr);

    // Blends `colour` over `rect` inside the renderer's clip, exactly as SDL_RenderFillRect does under
    // SDL_BLENDMODE_BLEND, after the drawing already queued. False when it cannot (another renderer,
    // drawing into a texture, a pixel format other than 32-bit ARGB or XRGB): the caller then fills
    // the rectangle through SDL.
    bool BlendRect(const SDL_Rect& rect, SDL_Color colour);

private:
    SDL_Surface* Surface() const;

    SDL_Renderer* m_target;
    SDL_Surface* m_given;
    bool m_software { false };
};

}
