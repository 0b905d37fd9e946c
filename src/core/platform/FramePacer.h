#pragma once
// When the next frame is due, on a fixed schedule at the game's frame rate. A frame that took long is
// made up by a shorter wait before the next, and a wait is never cut to whole milliseconds, so the
// frames come at the rate asked for: 60 a second, not the 62 that waits rounded down would give.
// After a stall of more than a frame (the window dragged, the machine busy) the schedule starts again
// from then, rather than rushing through the frames it missed.
#include <chrono>
#include <optional>

namespace brimoza {

class FramePacer {
public:
    using Time = std::chrono::steady_clock::time_point;

    // When the frame after the one that has just ended is due, frames `period` apart; now at once
    // for no period.
    Time Next(Time now, std::chrono::nanoseconds period);

private:
    std::optional<Time> m_due;
};

}
