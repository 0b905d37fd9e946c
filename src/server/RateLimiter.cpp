/*
 * Spends one token per allowed request from a bucket kept for each key, with the refill worked out
 * from the time since the bucket's last update, so no timer is needed.
 */
#include "server/RateLimiter.h"
#include <algorithm>

namespace brimoza::server {

RateLimiter::RateLimiter(int perMinute, Clock clock, std::size_t mostKeys)
    : m_perMinute(perMinute)
    , m_clock(std::move(clock))
    , m_mostKeys(mostKeys)
{
}

double RateLimiter::Refilled(const Bucket& bucket, std::chrono::steady_clock::time_point now) const
{
    double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.updated).count();
    return std::min(m_perMinute, bucket.tokens + minutes * m_perMinute);
}

bool RateLimiter::Allow(const std::string& key)
{
    auto now = m_clock();
    std::lock_guard lock(m_lock);
    auto found = m_buckets.find(key);
    if (found == m_buckets.end()) {
        // A full bucket acts just like a new one, so dropping it forgets nothing.
        if (m_buckets.size() >= m_mostKeys)
            std::erase_if(m_buckets, [&](const auto& entry) { return Refilled(entry.second, now) >= m_perMinute; });
        if (m_buckets.size() >= m_mostKeys || m_perMinute < 1)
            return false;
        found = m_buckets.emplace(key, Bucket { m_perMinute, now }).first;
    }
    Bucket& bucket = found->second;
    // Stored even when the call is then refused, so part refills add up: at 60 a minute, half a
    // second gives 0.5.
    bucket.tokens = Refilled(bucket, now);
    bucket.updated = now;
    if (bucket.tokens < 1)
        return false;
    bucket.tokens -= 1;
    return true;
}

}
