#include "app/WindowedLoop.h"
#include "app/TouchFeed.h"
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include "core/platform/Drawing.h"
#include "core/platform/FrameLoop.h"
#include "core/platform/FramePacer.h"
#include "core/render/Display.h"
#include "core/render/Renderer.h"
#include "core/render/SdlHandles.h"
#include "core/ui/Widget.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace brimoza {

namespace {
// Taken while static objects are made, just before main: it leaves out only the dynamic loader's work
// before that, and is far finer than the process start time in /proc/self/stat (whole clock ticks).
const auto ProgramStart = std::chrono::steady_clock::now();

// Room for the title bar and borders, which are not known before the window exists.
constexpr int WindowDecoration = 48;
// How long an undrawn frame waits when the game sets no frame rate, in place of the display's vsync.
constexpr double UsualRefresh = 1.0 / 60;
// The longest a still window waits for input: SDL keeps the screen saver off by nudging it as it
// gathers events (every 30 s on X11), which a window asleep for minutes would never do.
constexpr double LongestQuietWait = 10;

struct VideoSession {
    bool started { SDL_Init(SDL_INIT_VIDEO) == 0 };
    ~VideoSession()
    {
        if (started)
            SDL_Quit();
    }
};

struct Output {
    WindowPtr window;
    RendererPtr renderer;
};

void Report(Runtime& runtime, const std::string& message)
{
    runtime.Log().Write(message);
    std::cerr << message << '\n';
}

WindowPtr OpenWindow()
{
    int height = static_cast<int>(ReferenceHeight);
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h - WindowDecoration < height)
        height = std::max(usable.h - WindowDecoration, static_cast<int>(ReferenceHeight / 4));
    int width = static_cast<int>(std::lround(height * ReferenceWidth / ReferenceHeight));
    return WindowPtr(SDL_CreateWindow("Brimoza", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
}

// On the desktop the game draws in software straight into the window's own framebuffer: a portrait
// screen of flat shapes and text needs no graphics card, the picture is the same everywhere
// (screenshots included), and the window opens in a fraction of the time and memory that starting
// OpenGL takes. In a browser the page's canvas draws (see core/platform/Drawing.h).
Output OpenOutput()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Output output { OpenWindow(), nullptr };
    if (output.window)
        output.renderer.reset(
            SDL_CreateRenderer(output.window.get(), -1, DrawsInSoftware() ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED));
    return output;
}

// Finger positions come as fractions of the window.
TouchFeed MakeTouchFeed(Runtime& runtime, const Renderer& renderer, SDL_Renderer* output)
{
    return TouchFeed(runtime.pointer, [&renderer, output](Vec2 fraction) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(output, &width, &height);
        return renderer.ToReference({ fraction.x * width, fraction.y * height });
    });
}

// Only what changed goes to the screen: the window keeps its own copy of the frame, so the parts
// that did not change are already there. Where the window cannot take parts, it takes the whole.
void Present(const Output& output, const std::vector<SDL_Rect>& changed)
{
    SDL_RenderFlush(output.renderer.get());
    if (changed.empty() || SDL_UpdateWindowSurfaceRects(output.window.get(), changed.data(), static_cast<int>(changed.size())) != 0)
        SDL_RenderPresent(output.renderer.get());
}

// False once the window is closed.
bool PollEvents(TouchFeed& pointer, Renderer& renderer)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            return false;
        pointer.Take(event);
        // An uncovered or resized window may have lost the frame it showed.
        if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
            renderer.Invalidate();
    }
    return true;
}

double SecondsBetween(Uint64 from, Uint64 to) { return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency()); }

std::chrono::nanoseconds Nanoseconds(double seconds)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

// Returns at the first event in the queue (left there for the next frame to take) or at `until`.
void WaitForEvent(std::chrono::steady_clock::time_point until)
{
    auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return;
    // Whole milliseconds, rounded up: a wait that ended a little early would only be waited again.
    auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds.count()));
}

// A presented frame already waited for the display when vsync is on; an undrawn one did not. When
// the frames to come would change nothing, the window sleeps on until input comes or something the
// game waits on is due, instead of running them.
void WaitForNextFrame(const Runtime& runtime, FramePacer& pacer, bool presented)
{
    auto frameEnd = std::chrono::steady_clock::now();
    const Clock& clock = runtime.clock;
    double frame = clock.targetFrameRate > 0 ? 1.0 / clock.targetFrameRate : presented ? 0
                                                                                       : UsualRefresh;
    double quiet = std::min(runtime.QuietFor(), LongestQuietWait);
    std::this_thread::sleep_until(pacer.Next(frameEnd, Nanoseconds(frame)));
    if (quiet > 0)
        WaitForEvent(frameEnd + Nanoseconds(quiet));
}

void ReportFirstFrame()
{
    if (!std::getenv("BRIMOZA_REPORT_FIRST_FRAME"))
        return;
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - ProgramStart;
    std::fprintf(stderr, "first frame presented after %.1f ms\n", elapsed.count());
}

// Everything a frame needs. It lives on the heap: in a browser the call that starts the frames
// never returns, and the stack it was made on is reused.
struct WindowedGame {
    WindowedGame(Runtime& runtime, Output output)
        : runtime(runtime)
        , output(std::move(output))
        , renderer(this->output.renderer.get(), SDL_GetWindowPixelFormat(this->output.window.get()))
        , pointer(MakeTouchFeed(runtime, renderer, this->output.renderer.get()))
    {
    }

    // False once the window is closed.
    bool Frame()
    {
        if (!PollEvents(pointer, renderer))
            return false;
        Uint64 frameStart = SDL_GetPerformanceCounter();
        runtime.RunFrame(SecondsBetween(previous, frameStart));
        previous = frameStart;
        drawn = renderer.Draw(runtime);
        if (drawn)
            Present(output, renderer.ChangedAreas());
        if (drawn && !firstPresented) {
            firstPresented = true;
            ReportFirstFrame();
        }
        return true;
    }

    Runtime& runtime;
    Output output;
    Renderer renderer;
    TouchFeed pointer;
    bool firstPresented { false };
    bool drawn { false };
    Uint64 previous { SDL_GetPerformanceCounter() };
    FramePacer pacer;
};
}

int RunWindowed(Runtime& runtime)
{
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto video = std::make_unique<VideoSession>();
    if (!video->started) {
        Report(runtime, std::string("Cannot start the video system: ") + SDL_GetError());
        return 1;
    }
    Output output = OpenOutput();
    if (!output.renderer) {
        Report(runtime, std::string("Cannot open the game's window: ") + SDL_GetError());
        return 1;
    }
    ApplyScreenAwake();
    auto game = std::make_unique<WindowedGame>(runtime, std::move(output));
    WindowedGame* playing = game.get();
    RunFrameLoop([playing] { return playing->Frame(); },
        [playing] { WaitForNextFrame(playing->runtime, playing->pacer, playing->drawn); });
    // Where the browser runs the frames, this is never reached and the game lives as long as the page.
    game.reset();
    return 0;
}

}
