#pragma once
#include "core/Scenes.h"
#include <filesystem>
#include <vector>

namespace brimoza {

class Runtime;

// The build list: 0 boot, 1 main menu, then one scene a level file in assets/levels, and last the
// pass-through scene that every scene change crosses.
std::vector<SceneDefinition> GameBuildList(const std::filesystem::path& assetDir);

// Sets the build list and loads the boot scene; the game runs from there frame by frame.
void StartGame(Runtime& runtime);

}
