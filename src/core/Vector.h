/*
 * Small value types for points and offsets in the plane, with or without a depth, whose operators
 * work on each coordinate and return a new value.
 */
#pragma once
#include <cmath>

namespace brimoza {

struct Vec2 {
    float x { 0 };
    float y { 0 };

    Vec2 operator+(Vec2 other) const { return { x + other.x, y + other.y }; }
    Vec2 operator-(Vec2 other) const { return { x - other.x, y - other.y }; }
    Vec2 operator*(float factor) const { return { x * factor, y * factor }; }
    // Exact comparison: results that differ by a rounding error are unequal.
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    Vec2 Normalized() const
    {
        float length = Length();
        // {3, 4} has length 5 and gives {0.6, 0.8}; a zero vector stays zero instead of dividing
        // by zero.
        return length > 0 ? Vec2 { x / length, y / length } : Vec2 {};
    }
};

// Positions carry a depth so that objects can be layered like the editor placed them.
struct Vec3 {
    float x { 0 };
    float y { 0 };
    float z { 0 };

    Vec3 operator+(Vec3 other) const { return { x + other.x, y + other.y, z + other.z }; }
    Vec3 operator-(Vec3 other) const { return { x - other.x, y - other.y, z - other.z }; }
    bool operator==(const Vec3&) const = default;
    Vec2 XY() const { return { x, y }; }
};

}
