/*
 * Maps a resource name to parsed JSON, so "a" is read from resources/a.json under the asset
 * folder.
 */
#include "core/Resources.h"
#include "core/Runtime.h"
#include <fstream>

namespace brimoza {

std::optional<nlohmann::json> LoadResource(const std::string& name)
{
    std::filesystem::path file = World().AssetPath("resources/" + name + ".json");
    std::ifstream in(file);
    if (!in) {
        World().Log().Write("Resource " + name + ": cannot read " + file.string());
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded()) {
        World().Log().Write("Resource " + name + ": " + file.string() + " is not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

}
