/*
 * Ties six SDL and SDL_ttf handle types to their freeing calls through one shared deleter.
 */
#pragma once
// Owning pointers for the SDL objects the renderer makes, so that every early return frees them.
#include <SDL.h>
#include <SDL_ttf.h>
#include <memory>

namespace brimoza {

// The pointer's type picks the overload, so one empty struct serves every alias below. unique_ptr
// does not call it for null. A texture's owner must go before its renderer's, because
// SDL_DestroyRenderer frees the textures too.
struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using PixelFormatPtr = std::unique_ptr<SDL_PixelFormat, SdlDeleter>;

}
