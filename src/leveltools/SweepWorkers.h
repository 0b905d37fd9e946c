#pragma once
// Flies many launches on every core: worker processes forked from this one share one table of
// outcomes and take launches from a shared counter, a batch at a time. Each worker has its own
// game, exactly as a single run would, so the result does not depend on the number of workers.
// The workers end with this process, however it ends.
#include "leveltools/LevelFlight.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brimoza {

struct SweepResult {
    std::vector<Flight::Outcome> outcomes;   // one per plan, in the plans' order
    std::string error;                       // empty when every launch was flown
};

// `jobs` workers (1 flies here, in this process); `progress` hears the launches done so far, about
// ten times a second.
SweepResult FlyAll(LevelFlyer& flyer, const std::vector<FlightPlan>& plans, int jobs,
    const std::function<void(std::size_t done)>& progress);

// The cores this process may use.
int AvailableCores();

}
