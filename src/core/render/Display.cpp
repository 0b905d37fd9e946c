#include "core/render/Display.h"
#include <SDL.h>

namespace brimoza {

namespace {
bool g_keepAwake = false;
}

void KeepScreenAwake(bool keep)
{
    g_keepAwake = keep;
    ApplyScreenAwake();
}

void ApplyScreenAwake()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    // SDL keeps the screen awake by default; a game that did not ask lets the device sleep as usual.
    if (g_keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}
