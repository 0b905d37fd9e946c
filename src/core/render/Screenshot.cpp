/*
 * Draws a frame into an ARGB8888 surface in memory, or reads back what a renderer holds, and
 * passes the surface to one PNG writer. The step that fails fills `error` and ends the work, so a
 * false or null result comes with a message; on success `error` keeps whatever it held.
 */
#include "core/render/Screenshot.h"
#include "core/render/Renderer.h"
#include "core/ui/Widget.h"
#include <SDL_image.h>

namespace brimoza {

namespace {
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error)
{
    if (IMG_SavePNG(surface, file.c_str()) == 0)
        return true;
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
}
}

SurfacePtr RenderFrame(Runtime& runtime, int width, int height, std::string& error)
{
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) + " picture: " + SDL_GetError();
        return nullptr;
    }
    // Declared after the surface it draws on, so it is destroyed first; the pixels stay in the
    // surface, which outlives it as the return value.
    RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
    if (!software) {
        error = std::string("cannot start the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    {
        // Its textures belong to the software renderer: it must go first.
        Renderer renderer(software.get(), *surface);
        renderer.Draw(runtime);
        // SDL may queue drawing commands, and destroying the renderer would drop them, so they are
        // run before the surface is returned.
        SDL_RenderFlush(software.get());
    }
    return surface;
}

bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file, std::string& error)
{
    SurfacePtr frame = RenderFrame(runtime, static_cast<int>(ReferenceWidth), static_cast<int>(ReferenceHeight), error);
    // A null frame skips the write, which keeps RenderFrame's message in `error`.
    return frame && SavePng(frame.get(), file, error);
}

bool SaveWindowScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error)
{
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        error = std::string("cannot read the window's size: ") + SDL_GetError();
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        error = std::string("cannot read the window's pixels: ") + SDL_GetError();
        return false;
    }
    return SavePng(surface.get(), file, error);
}

}
