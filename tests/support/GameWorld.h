#pragma once
// The real game, booted headless on the virtual clock in a fresh data folder.
#include "core/Entity.h"
#include "core/Runtime.h"
#include "flow/GameManager.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"
#include <functional>
#include <optional>

namespace brimoza::testing {

// The advert stand-in's defaults would put up its privacy dialog on a fresh install.
inline constexpr const char* QuietAds = R"({"privacyDialog": false, "loadSeconds": 0.2, "advertSeconds": 1})";

struct GameWorld {
    TempFolder folder;
    std::optional<Runtime> runtime;

    std::filesystem::path assetDir { BRIMOZA_ASSET_DIR };
    // Only a game that is not headless starts programs such as the browser.
    bool headless { true };
    Effects effects { Effects::On };

    explicit GameWorld(const std::string& adsJson = QuietAds) { folder.Write("ads.json", adsJson); }

    Runtime& Start()
    {
        RuntimeConfig config = ConfigFor(folder.Path());
        config.assetDir = assetDir;
        config.headless = headless;
        runtime.emplace(config);
        StartGame(*runtime, effects);
        return *runtime;
    }

    // Runs frames until `done` holds; false when it did not within `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10)
    {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done())
                return true;
            runtime->RunFrame(Frame);
        }
        return done();
    }

    bool SceneChangeDone(int scene)
    {
        GameManager* game = GameManager::Instance();
        return runtime->ActiveScene() == scene && game && !game->IsChangingScene();
    }

    // Boots to the running main menu.
    Runtime& Boot()
    {
        Start();
        RunUntil([this] { return SceneChangeDone(1); });
        return *runtime;
    }

    Entity& Named(const std::string& name)
    {
        Entity* entity = runtime->FindByName(name);
        if (!entity)
            throw std::runtime_error("no object named " + name);
        return *entity;
    }

    bool Shown(const std::string& name) { return Named(name).IsShown(); }
};

}
