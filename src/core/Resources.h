#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace brimoza {

// A named resource is a JSON file in the assets' resources folder. A missing or broken file gives
// nothing and a log line naming the file.
std::optional<nlohmann::json> LoadResource(const std::string& name);

}
