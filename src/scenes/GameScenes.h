#pragma once
#include "core/Scenes.h"
#include "scenes/Effects.h"
#include <filesystem>
#include <vector>

namespace brimoza {

class Runtime;

// The build list: 0 boot, 1 main menu, then one scene a level file in assets/levels, and last the
// pass-through scene that every scene change crosses.
std::vector<SceneDefinition> GameBuildList(const std::filesystem::path& assetDir, Effects effects = Effects::On);
// The same with these level files in this order, for tools that play a level being designed.
std::vector<SceneDefinition> GameBuildList(const std::vector<std::filesystem::path>& levelFiles, Effects effects = Effects::On);

// For tools that play the same levels over and over: each file is read once, here, and every build
// of its scene starts from that reading.
std::vector<SceneDefinition> GameBuildListReadOnce(const std::vector<std::filesystem::path>& levelFiles, Effects effects);

// Sets the build list and loads the boot scene; the game runs from there frame by frame.
void StartGame(Runtime& runtime, Effects effects = Effects::On);
void StartGame(Runtime& runtime, std::vector<SceneDefinition> buildList);

}
