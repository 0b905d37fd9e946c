#pragma once
#include "core/Scenes.h"
#include <filesystem>
#include <vector>

namespace brimoza {

class Runtime;

// The build list: 0 boot, 1 main menu, then one scene a level file in assets/levels, and last the
// pass-through scene that every scene change crosses.
std::vector<SceneDefinition> GameBuildList(const std::filesystem::path& assetDir);
// The same with these level files in this order, for tools that play a level being designed.
std::vector<SceneDefinition> GameBuildList(const std::vector<std::filesystem::path>& levelFiles);

// Sets the build list and loads the boot scene; the game runs from there frame by frame.
void StartGame(Runtime& runtime);
void StartGame(Runtime& runtime, std::vector<SceneDefinition> buildList);

}
