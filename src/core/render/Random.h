#pragma once
// A small seeded generator (PCG32) for effects that must look the same on every run and every
// machine: a replay, a screenshot or a test sees the same particles. Never seeded from the clock.
#include <cstdint>

namespace brimoza {

class Random {
public:
    explicit Random(std::uint64_t seed = 1)
    {
        Next();
        m_state += seed;
        Next();
    }

    std::uint32_t Next()
    {
        std::uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + Increment;
        auto shifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        auto turn = static_cast<std::uint32_t>(old >> 59);
        return (shifted >> turn) | (shifted << ((32 - turn) & 31));
    }

    // From 0 up to but not including 1, in steps fine enough for positions and colours.
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    float Between(float low, float high) { return low + (high - low) * Unit(); }

private:
    static constexpr std::uint64_t Increment = 1442695040888963407ULL;
    std::uint64_t m_state { 0 };
};

}
