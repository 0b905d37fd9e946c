/*
 * Loads the settings on the first Get and returns the same object from then on.
 */
#include "settings/GameSettings.h"
#include "core/DebugLog.h"
#include "core/Resources.h"
#include "core/Runtime.h"

namespace brimoza {

namespace {
GameSettings Load()
{
    GameSettings settings;
    // Without the resource the address stays empty, and nothing is logged here.
    std::optional<nlohmann::json> file = LoadResource("settings");
    if (!file)
        return settings;
    auto url = file->find("privacyPolicyUrl");
    if (url != file->end() && url->is_string())
        settings.privacyPolicyUrl = url->get<std::string>();
    else
        World().Log().Write("Resource settings: \"privacyPolicyUrl\" is missing or not a text");
    return settings;
}
}

const GameSettings& GameSettings::Get()
{
    // Initialising a local static is thread-safe, so Load runs once.
    static GameSettings settings = Load();
    return settings;
}

}
