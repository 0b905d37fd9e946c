#include "scenes/GameScenes.h"
#include "core/Runtime.h"
#include "level/LevelFile.h"
#include "scenes/Scenes.h"

namespace brimoza {

std::vector<SceneDefinition> GameBuildList(const std::filesystem::path& assetDir) { return GameBuildList(LevelFiles(assetDir)); }

std::vector<SceneDefinition> GameBuildList(const std::vector<std::filesystem::path>& levelFiles)
{
    std::vector<SceneDefinition> scenes;
    scenes.push_back({ "Boot", BuildBootScene });
    scenes.push_back({ "MainMenu", BuildMenuScene });
    for (const std::filesystem::path& file : levelFiles)
        scenes.push_back({ file.stem().string(), [file](Runtime& runtime) { BuildLevelScene(runtime, file); } });
    scenes.push_back({ "PassThrough", BuildPassThroughScene });
    return scenes;
}

void StartGame(Runtime& runtime) { StartGame(runtime, GameBuildList(runtime.Config().assetDir)); }

void StartGame(Runtime& runtime, std::vector<SceneDefinition> buildList)
{
    runtime.SetBuildList(std::move(buildList));
    runtime.LoadScene(0);
}

}
