#include "server/RateLimiter.h"
#include <gtest/gtest.h>

namespace brimoza::server {
namespace {

using namespace std::chrono_literals;

class ALimiter : public ::testing::Test {
protected:
    std::chrono::steady_clock::time_point now {};
    RateLimiter::Clock clock = [this] { return now; };
};

TEST_F(ALimiter, LetsAMinutesBurstThroughThenOneEachShareOfAMinute)
{
    RateLimiter limiter(3, clock);
    for (int request = 0; request < 3; ++request)
        EXPECT_TRUE(limiter.Allow("a")) << request;
    EXPECT_FALSE(limiter.Allow("a"));
    now += 19s;
    EXPECT_FALSE(limiter.Allow("a"));
    now += 1s;
    EXPECT_TRUE(limiter.Allow("a"));
    EXPECT_FALSE(limiter.Allow("a"));
}

TEST_F(ALimiter, CountsEachKeyApart)
{
    RateLimiter limiter(1, clock);
    EXPECT_TRUE(limiter.Allow("a"));
    EXPECT_FALSE(limiter.Allow("a"));
    EXPECT_TRUE(limiter.Allow("b"));
}

TEST_F(ALimiter, KeepsABoundedNumberOfKeysDroppingIdleOnesFirst)
{
    RateLimiter limiter(2, clock, 2);
    EXPECT_TRUE(limiter.Allow("a"));
    EXPECT_TRUE(limiter.Allow("b"));
    EXPECT_FALSE(limiter.Allow("c"));   // both buckets still in use
    now += 1min;                        // both full again: idle
    EXPECT_TRUE(limiter.Allow("c"));
    EXPECT_TRUE(limiter.Allow("a"));
}

}
}
