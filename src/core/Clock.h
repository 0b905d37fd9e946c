#pragma once
#include <cstdint>

namespace brimoza {

// Real time runs with the wall clock (or the virtual clock headless); game time runs at `timeScale`
// times real time and stands still at 0. Physics and fixed-step work advance in whole fixed steps of
// game time.
struct Clock {
    static constexpr double FixedStep = 0.02;
    // A long stall (a dragged window, a debugger) must not turn into a burst of fixed steps.
    static constexpr double LongestFrame = 1.0 / 3.0;

    double realTime { 0 };
    double gameTime { 0 };
    double realDelta { 0 };
    double gameDelta { 0 };
    float timeScale { 1 };
    std::uint64_t frame { 0 };
    int targetFrameRate { -1 };   // -1: as fast as the display allows

    void Advance(double realSeconds)
    {
        ++frame;
        realDelta = realSeconds;
        realTime += realSeconds;
        double capped = realSeconds < LongestFrame ? realSeconds : LongestFrame;
        gameDelta = capped * timeScale;
        gameTime += gameDelta;
    }
};

}
