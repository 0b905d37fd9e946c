#pragma once
#include <cstdint>

namespace brimoza {

// Names a running routine, to stop it or ask whether it still runs; never reused within a run.
using RoutineId = std::uint64_t;

}
