#pragma once
// The real game driven headless on the virtual clock, for the benchmarks: boot to the running menu,
// start a level as a player past the tutorial, fly a level along its hint, and levels made on the fly
// in a folder of their own.
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "headless/Aiming.h"
#include "level/LevelController.h"
#include "level/LevelFile.h"
#include "progress/DataSaver.h"
#include "scenes/GameScenes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace brimoza::bench {

inline constexpr double Frame = 1.0 / 60;

inline RuntimeConfig Config(std::optional<std::filesystem::path> dataDir, std::filesystem::path assets = BRIMOZA_ASSET_DIR)
{
    return RuntimeConfig { .dataDir = std::move(dataDir), .assetDir = std::move(assets), .echoLog = false, .headless = true };
}

inline std::filesystem::path FreshFolder(const std::string& kind)
{
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / ("brimoza-bench-" + kind + "-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    return folder;
}

inline bool MenuRunning(Runtime& runtime)
{
    GameManager* game = GameManager::Instance();
    return runtime.ActiveScene() == 1 && game && !game->IsChangingScene();
}

inline void RunUntil(Runtime& runtime, const std::function<bool()>& done)
{
    for (int frame = 0; frame < 6000 && !done(); ++frame)
        runtime.RunFrame(Frame);
}

inline void BootToMenu(Runtime& runtime, Effects effects = Effects::On)
{
    StartGame(runtime, effects);
    RunUntil(runtime, [&] { return MenuRunning(runtime); });
}

// Level scenes follow the boot and menu scenes in the build list.
inline void LoadLevel(Runtime& runtime, int number)
{
    GameManager::Instance()->LoadScene(number + 1, false);
    RunUntil(runtime, [&] { return runtime.ActiveScene() == number + 1 && !GameManager::Instance()->IsChangingScene(); });
}

// A player who has passed the tutorial and bought the game, so no advert comes between.
inline void StartLevel(Runtime& runtime, int number, Effects effects = Effects::On)
{
    runtime.Store().SetInt(GameManager::ISTUTORIAL, 2);
    DataSaver::PlayerData().AdRemoved(true);
    BootToMenu(runtime, effects);
    LoadLevel(runtime, number);
}

inline bool LevelOver() { return !LevelController::Instance() || LevelController::Instance()->LevelEnded; }

// The shipped level with the most walls, counted from 1.
inline int BusiestLevel()
{
    std::vector<std::filesystem::path> files = LevelFiles(BRIMOZA_ASSET_DIR);
    int busiest = 1;
    std::size_t most = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (auto read = ReadLevelFile(files[i]); read.level && read.level->walls.size() >= most) {
            most = read.level->walls.size();
            busiest = static_cast<int>(i) + 1;
        }
    return busiest;
}

inline float HintDegrees(int level) { return ReadLevelFile(LevelFiles(BRIMOZA_ASSET_DIR)[level - 1]).level->hint.degrees; }

// A copy of the game's assets (linked, not copied) whose only level is `levelJson`.
class OneLevelAssets {
public:
    explicit OneLevelAssets(const std::string& levelJson)
        : m_folder(FreshFolder("assets"))
    {
        for (const auto& entry : std::filesystem::directory_iterator(BRIMOZA_ASSET_DIR))
            if (entry.path().filename() != "levels")
                std::filesystem::create_directory_symlink(std::filesystem::absolute(entry.path()), m_folder / entry.path().filename());
        std::filesystem::create_directories(m_folder / "levels");
        std::ofstream(m_folder / "levels" / "level01.json") << levelJson;
    }
    ~OneLevelAssets() { std::filesystem::remove_all(m_folder); }
    OneLevelAssets(const OneLevelAssets&) = delete;
    OneLevelAssets& operator=(const OneLevelAssets&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
};

}
