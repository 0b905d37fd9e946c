#pragma once
// The real game booted to its main menu for a player past the tutorial, with the level records,
// star total and leaderboard a test gives.
#include "core/Entity.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Button.h"
#include "progress/DataSaver.h"
#include "support/GameWorld.h"
#include "support/LevelWorld.h"
#include <vector>

namespace brimoza::testing {

// Stars on levels 1, 2, ... in record order.
inline void SeedRecords(const std::filesystem::path& dataDir, const std::vector<int>& stars, const std::vector<OfflineScore>& scores = {})
{
    Runtime seed(ConfigFor(dataDir));
    seed.Store().SetInt(GameManager::ISTUTORIAL, 2);
    PlayerData& record = DataSaver::PlayerData();
    record.LevelsProperty.clear();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        Level level(static_cast<int>(i) + 1);
        level.TS = stars[i];
        record.LevelsProperty.push_back(level);
    }
    DataSaver::OnPlayerDataValueChanged();
    DataSaver::OfflineLeaderboard().Scores(scores);
}

inline GameWorld& MenuWith(GameWorld& game, const std::vector<int>& stars, const std::vector<OfflineScore>& scores = {})
{
    SeedRecords(game.folder.Path(), stars, scores);
    game.Boot();
    return game;
}

// Shows a menu panel at once, as the panel switch would after its overlay.
inline void ShowPanel(GameWorld& game, const std::string& panel)
{
    game.Named("MainPanel").Hide();
    game.Named(panel).Show();
    RunFrames(*game.runtime, 1);
}

// A build of `count` plain levels.
inline void WriteLevels(LevelWorld& game, int count)
{
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "levels/level%02d.json", i);
        game.assets.Write(name, LevelWith(""));
    }
}

inline void Tap(GameWorld& game, const std::string& name) { game.Named(name).Get<Button>()->Tap(); }

}
