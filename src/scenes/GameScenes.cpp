#include "scenes/GameScenes.h"
#include "core/Runtime.h"
#include "level/LevelFile.h"
#include "scenes/Scenes.h"

namespace brimoza {

std::vector<SceneDefinition> GameBuildList(const std::filesystem::path& assetDir)
{
    std::vector<SceneDefinition> scenes;
    scenes.push_back({ "Boot", BuildBootScene });
    scenes.push_back({ "MainMenu", BuildMenuScene });
    for (const std::filesystem::path& file : LevelFiles(assetDir))
        scenes.push_back({ file.stem().string(), [file](Runtime& runtime) { BuildLevelScene(runtime, file); } });
    scenes.push_back({ "PassThrough", BuildPassThroughScene });
    return scenes;
}

void StartGame(Runtime& runtime)
{
    runtime.SetBuildList(GameBuildList(runtime.Config().assetDir));
    runtime.LoadScene(0);
}

}
