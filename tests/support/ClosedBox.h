#pragma once
// A level whose walls close a box round the aim origin, for the tests and the benchmarks: walls round
// the four sides in proportion to their lengths, the top and bottom rows running over the corners.
// Walls are at least 0.12 long, so a thousand of them overlap their neighbours. They never break,
// and the gate lies outside the box.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace brimoza::testing {

struct ClosedBoxShape {
    static constexpr float HalfWidth = 4, HalfHeight = 6.8f, Thickness = 0.4f;
    // The ball's centre stays inside this, however it bounces.
    static constexpr float InsideHalfWidth = HalfWidth - Thickness / 2, InsideHalfHeight = HalfHeight - Thickness / 2;
};

inline std::string ClosedBoxLevel(int walls)
{
    using Box = ClosedBoxShape;
    const float width = 2 * (Box::HalfWidth + Box::Thickness / 2), height = 2 * Box::HalfHeight - Box::Thickness;
    int across = std::max(1, static_cast<int>(std::lround(static_cast<float>(walls) * width / (2 * (width + height)))));
    int down = std::max(1, walls / 2 - across);
    std::ostringstream level;
    level << R"({"aim": [0, -5], "gate": {"at": [0, 7.6], "hits": 99}, "hint": {"degrees": 65}, "walls": [)";
    bool first = true;
    auto row = [&](int count, float fixed, bool horizontal) {
        float length = horizontal ? width : height;
        for (int i = 0; i < count; ++i) {
            float along = -length / 2 + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            float piece = std::max(length / static_cast<float>(count), 0.12f);
            level << (first ? "" : ",") << R"({"at": [)" << (horizontal ? along : fixed) << ", " << (horizontal ? fixed : along)
                  << R"(], "size": [)" << (horizontal ? piece : Box::Thickness) << ", " << (horizontal ? Box::Thickness : piece)
                  << R"(], "hits": 0})";
            first = false;
        }
    };
    row(across, Box::HalfHeight, true);
    row(across, -Box::HalfHeight, true);
    row(down, -Box::HalfWidth, false);
    row(walls - 2 * across - down, Box::HalfWidth, false);
    level << "]}";
    return level.str();
}

}
