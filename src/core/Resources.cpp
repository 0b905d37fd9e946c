/*
 * Reads and parses a resource file anew on each call, and logs which of the two steps failed.
 */
#include "core/Resources.h"
#include "core/DebugLog.h"
#include "core/JsonSyntax.h"
#include "core/Runtime.h"
#include "core/platform/TextFile.h"

namespace brimoza {

std::optional<nlohmann::json> LoadResource(const std::string& name)
{
    std::filesystem::path file = World().AssetPath("resources/" + name + ".json");
    TextFileRead read = ReadTextFile(file);
    if (!read.text) {
        World().Log().Write("Resource " + name + ": " + file.string() + " " + read.error);
        return std::nullopt;
    }
    JsonRead<nlohmann::json> parsed = ReadJson(*read.text);
    if (!parsed.value) {
        World().Log().Write("Resource " + name + ": " + file.string() + " " + parsed.problem);
        return std::nullopt;
    }
    // A file holding just null gives a JSON null, not an empty optional. The move spares a copy of
    // the whole value.
    return std::move(parsed.value);
}

}
