#pragma once
// The real game on a build of test levels: the shipped assets with the level files replaced by the
// ones a test writes, for a player who has passed the tutorial.
#include "core/Analytics.h"
#include "core/Pointer.h"
#include "core/render/Camera.h"
#include "core/store/KeyValueStore.h"
#include "headless/Aiming.h"
#include "level/CircleSpawner.h"
#include "level/LevelController.h"
#include "progress/DataSaver.h"
#include "support/GameWorld.h"
#include <initializer_list>
#include <optional>

namespace brimoza::testing {

struct LevelWorld : GameWorld {
    TempFolder assets;

    explicit LevelWorld(std::initializer_list<std::string> levels, bool passedTutorial = true)
    {
        std::filesystem::path shipped { BRIMOZA_ASSET_DIR };
        for (const char* part : { "resources", "fonts" })
            std::filesystem::create_directory_symlink(shipped / part, assets.Path() / part);
        std::filesystem::copy_file(shipped / "ads.json", assets.Path() / "ads.json");
        std::filesystem::create_directory(assets.Path() / "levels");
        int number = 1;
        for (const std::string& level : levels) {
            char name[32];
            std::snprintf(name, sizeof name, "levels/level%02d.json", number++);
            assets.Write(name, level);
        }
        assetDir = assets.Path();
        Runtime seed(ConfigFor(folder.Path()));
        if (passedTutorial)
            seed.Store().SetInt(GameManager::ISTUTORIAL, 2);
    }

    // Boots and plays level `number` up to its start, once the overlay has uncovered the screen.
    LevelController& Play(int number)
    {
        if (!runtime)
            Boot();
        GameManager::Instance()->LoadScene(SceneOrder::OfLevel(number), false);
        RunUntil([&] { return SceneChangeDone(SceneOrder::OfLevel(number)); });
        RunSeconds(*runtime, 0.45);
        return *LevelController::Instance();
    }

    void Launch(float degrees) { AimAndRelease(*runtime, degrees, 5); }

    // Where the resting ball's centre is on the 540x960 canvas.
    Vec2 BallOnScreen() { return MainCamera()->WorldToScreen(CircleSpawner::Instance()->Position().XY()); }

    // A finger put on the ball, dragged by `via` (canvas pixels, y down) and then to `offset` from
    // its centre, held a few frames at each, and lifted there.
    void ReleaseNearTheBall(Vec2 offset, std::optional<Vec2> via = std::nullopt)
    {
        Vec2 ball = BallOnScreen();
        runtime->pointer.Press(ball);
        RunFrames(*runtime, 3);
        if (via) {
            runtime->pointer.Move(ball + *via);
            RunFrames(*runtime, 5);
        }
        runtime->pointer.Move(ball + offset);
        RunFrames(*runtime, 3);
        runtime->pointer.Release();
        RunFrames(*runtime, 3);
    }

    bool Sent(const std::string& event, int level)
    {
        for (const auto& sent : runtime->AnalyticsService().Sent())
            if (sent["event"] == event && sent["parameters"]["Level"] == level)
                return true;
        return false;
    }
};

// A level with the aim at the bottom, the gate at the top and the given walls.
inline std::string LevelWith(const std::string& walls, int gateHits = 1, float hintDegrees = 90)
{
    return R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": )" + std::to_string(gateHits) + R"(}, "walls": [)" + walls
        + R"(], "hint": {"degrees": )" + std::to_string(hintDegrees) + "}}";
}

// The aim shut in a box the ball never leaves, and outside it a wall that takes four minutes to
// glide there and back: every flight circles until its time runs out, at every moment swept.
inline std::string BoxedLevelWithASlowMover()
{
    return LevelWith(R"({"at": [0, -4.3], "size": [4, 0.4], "hits": 0}, {"at": [0, -7.7], "size": [4, 0.4], "hits": 0},
        {"at": [-1.8, -6], "size": [0.4, 3], "hits": 0}, {"at": [1.8, -6], "size": [0.4, 3], "hits": 0},
        {"at": [0, 3], "size": [1, 0.4], "hits": 0, "mover": {"a": [-3, 3], "b": [3, 3], "speed": 0.05}})",
        99, 80);
}

}
