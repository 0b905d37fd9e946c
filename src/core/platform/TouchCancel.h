#pragma once
#include <cstdint>

namespace brimoza {

// SDL2 reports a touch that the system took over (a gesture, the notification shade, a call) as a
// lifted finger, with nothing to tell the two apart. Asked once for every finger SDL reports lifted,
// in the order they come: true when that finger was in fact cancelled.
bool WasLiftCancelled(std::int64_t finger);

}
