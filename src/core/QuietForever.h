#pragma once
#include <limits>

namespace brimoza {

// What a part of the game answers when asked how long it may go without a frame, and needs none
// until something happens: input, or another object acting.
inline constexpr double QuietForever = std::numeric_limits<double>::infinity();

}
