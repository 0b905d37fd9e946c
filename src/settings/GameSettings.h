#pragma once
#include <string>

namespace brimoza {

// Settings of the game that are neither editor content nor the player's choices: read once from
// assets/settings.json.
struct GameSettings {
    std::string privacyPolicyUrl;

    static const GameSettings& Get();
};

}
