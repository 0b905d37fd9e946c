#pragma once
// Level files as the tools write them, laid out the way a designer writes them by hand: whatever
// fits on a line of 110 characters (a point, a wall) stays on one line, and a long list of short
// items (a hint's path) fills its lines.
#include <nlohmann/json.hpp>
#include <string>

namespace brimoza {

std::string LevelFileText(const nlohmann::ordered_json& level);

}
