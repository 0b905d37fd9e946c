/*
 * Puts together the ordered list of scenes, each a name and a function that builds it, and starts
 * the game on it. Nothing is built while the list is made; the functions run later, so they hold
 * their own copies of the path and the effects setting.
 */
#include "scenes/GameScenes.h"
#include "core/Runtime.h"
#include "flow/SceneOrder.h"
#include "level/LevelFile.h"
#include "scenes/Scenes.h"
#include <memory>

namespace brimoza {

std::vector<SceneDefinition> GameBuildList(const std::filesystem::path& assetDir, Effects effects)
{
    return GameBuildList(LevelFiles(assetDir), effects);
}

std::vector<SceneDefinition> GameBuildList(const std::vector<std::filesystem::path>& levelFiles, Effects effects)
{
    // In the order SceneOrder gives.
    std::vector<SceneDefinition> scenes;
    scenes.push_back({ "Boot", [effects](Runtime& runtime) { BuildBootScene(runtime, effects); } });
    scenes.push_back({ "MainMenu", BuildMenuScene });
    // With three level files the levels take indexes 2 to 4 and the pass-through scene 5.
    for (const std::filesystem::path& file : levelFiles)
        scenes.push_back({ file.stem().string(), [file, effects](Runtime& runtime) { BuildLevelScene(runtime, file, effects); } });
    scenes.push_back({ "PassThrough", BuildPassThroughScene });
    return scenes;
}

std::vector<SceneDefinition> GameBuildListReadOnce(const std::vector<std::filesystem::path>& levelFiles, Effects effects)
{
    // The empty list is typed out to pick the level-file overload. It yields just boot, menu and
    // pass-through.
    std::vector<SceneDefinition> scenes = GameBuildList(std::vector<std::filesystem::path> {}, effects);
    std::vector<SceneDefinition> levels;
    for (const std::filesystem::path& file : levelFiles) {
        // Shared and const: copies of the scene function use one reading, and no build can change
        // it for the next.
        auto read = std::make_shared<const LevelReadResult>(ReadLevelFile(file));
        levels.push_back({ file.stem().string(), [file, read, effects](Runtime& runtime) { BuildLevelScene(runtime, file, *read, effects); } });
    }
    // Inserting before the last element keeps the pass-through scene at the end.
    scenes.insert(scenes.end() - 1, levels.begin(), levels.end());
    return scenes;
}

void StartGame(Runtime& runtime, Effects effects) { StartGame(runtime, GameBuildList(runtime.Config().assetDir, effects)); }

void StartGame(Runtime& runtime, std::vector<SceneDefinition> buildList)
{
    // The list must be set first, as Boot is a place in it.
    runtime.SetBuildList(std::move(buildList));
    runtime.LoadScene(SceneOrder::Boot);
}

}
