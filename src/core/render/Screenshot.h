#pragma once
// Pictures of the screen as a player would see it. RenderFrame and SaveScreenshot draw with the
// software renderer into memory: they need no window, no video driver and no SDL_Init, which is how
// the headless scenario runner takes its screenshots.
#include "core/render/SdlHandles.h"
#include <filesystem>
#include <string>

namespace brimoza {

class Runtime;

// The current frame drawn onto a new surface of that size; none, with `error` set, on failure.
SurfacePtr RenderFrame(Runtime& runtime, int width, int height, std::string& error);

// The current frame at the reference size, written as a PNG file.
bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file, std::string& error);

// What `renderer` has drawn so far this frame (call it before presenting), written as a PNG file.
bool SaveWindowScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}
