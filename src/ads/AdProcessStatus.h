#pragma once

namespace brimoza {

// The status of the one rewarded advert in flight.
enum class AdProcessStatus {
    inProcess = 0,
    rewarded = 1,
    closed = 2,
    error = 3,
    finished = 4,
};

}
