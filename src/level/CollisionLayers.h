#pragma once
#include <cstdint>

namespace brimoza::layers {

// The aim dots show the way without touching the ball, the gate or the screen's edge: they bounce
// off walls only, so the boundary never takes one of the fifteen from the pool.
inline constexpr std::uint16_t Ball = 0x0001;
inline constexpr std::uint16_t Wall = 0x0002;
inline constexpr std::uint16_t Dot = 0x0004;
inline constexpr std::uint16_t Boundary = 0x0008;
inline constexpr std::uint16_t Gate = 0x0010;

inline constexpr std::uint16_t BallMeets = Wall | Boundary | Gate;
inline constexpr std::uint16_t WallMeets = Ball | Dot;
inline constexpr std::uint16_t DotMeets = Wall;
inline constexpr std::uint16_t BoundaryMeets = Ball;
inline constexpr std::uint16_t GateMeets = Ball;

}
