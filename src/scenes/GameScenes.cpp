#include "scenes/GameScenes.h"
#include "core/Runtime.h"
#include "scenes/Scenes.h"
#include <string>

namespace brimoza {

namespace {
constexpr int LevelCount = 64;
}

std::vector<SceneDefinition> GameBuildList()
{
    std::vector<SceneDefinition> scenes;
    scenes.push_back({ "Boot", BuildBootScene });
    scenes.push_back({ "MainMenu", BuildMenuScene });
    for (int level = 1; level <= LevelCount; ++level)
        scenes.push_back({ "Level" + std::to_string(level), [level](Runtime& runtime) { BuildLevelScene(runtime, level); } });
    scenes.push_back({ "PassThrough", BuildPassThroughScene });
    return scenes;
}

void StartGame(Runtime& runtime)
{
    runtime.SetBuildList(GameBuildList());
    runtime.LoadScene(0);
}

}
