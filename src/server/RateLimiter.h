#pragma once
// So many requests a minute for each key (an address, a player), as a bucket per key that refills
// evenly: a burst up to the minute's number, then one request each 1/N minute. Safe to call from
// every request thread.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brimoza::server {

class RateLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The limiter keeps at most `mostKeys` buckets: past that, idle ones (full again) are dropped, and
    // while none is idle a new key is refused, so a flood of addresses cannot grow it without end.
    RateLimiter(int perMinute, Clock clock, std::size_t mostKeys = 100'000);

    // Whether `key` may make one more request now; counts it when it may.
    bool Allow(const std::string& key);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point updated;
    };
    double Refilled(const Bucket& bucket, std::chrono::steady_clock::time_point now) const;

    double m_perMinute;
    Clock m_clock;
    std::size_t m_mostKeys;
    std::unordered_map<std::string, Bucket> m_buckets;
    std::mutex m_lock;
};

}
