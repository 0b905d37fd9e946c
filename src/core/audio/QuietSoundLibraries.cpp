#include "core/audio/QuietSoundLibraries.h"
#include "core/RecentList.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <utility>

namespace brimoza {

namespace {
// ALSA's own type for its error handler (alsa/error.h); the library is reached through dlopen, so
// the game needs neither its headers nor ALSA on a machine without it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

constexpr std::size_t KeptLines = 64;

std::mutex g_linesLock;
std::vector<std::string> g_lines;

void KeepAlsaLine(const char*, int, const char* function, int error, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string line = std::string("ALSA: ") + (function ? function : "") + ": " + text;
    if (error != 0)
        line += std::string(" (error ") + std::to_string(error) + ")";
    std::lock_guard<std::mutex> hold(g_linesLock);
    AppendRecent(g_lines, std::move(line), KeptLines);
}
}

void QuietSoundLibraries()
{
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    static std::once_flag handlerSet;
    std::call_once(handlerSet, [] {
        // Left loaded: ALSA calls the handler for as long as the process lives.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW);
        if (!alsa)
            return;
        if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(KeepAlsaLine);
    });
}

std::vector<std::string> TakeSoundLibraryLines()
{
    std::lock_guard<std::mutex> hold(g_linesLock);
    return std::exchange(g_lines, {});
}

}
