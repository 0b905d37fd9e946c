// A win must reach the store whole or not at all: the disk gives out after every possible number of
// writes during the outcome, and the next start must find level 5 either as it was or completed with
// its stars and level 6 unlocked.
#include "core/store/KeyValueStore.h"
#include "progress/JsonRecord.h"
#include "support/FailingDisk.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWith;
using testing::LevelWorld;

struct StoredWin {
    bool completed { false };
    int stars { 0 };
    bool nextUnlocked { false };
};

StoredWin ReadBack(const std::filesystem::path& dataDir)
{
    KeyValueStore store(dataDir / "prefs.sqlite", {});
    Json record = ParseRecordText(store.GetString("PlayerData"));
    StoredWin win;
    for (const Json& level : record["LevelsProperty"]) {
        if (level["LN"] == 5) {
            win.completed = level["iC"];
            win.stars = level["TS"];
        }
        win.nextUnlocked = win.nextUnlocked || level["LN"] == 6;
    }
    return win;
}

TEST(CrashConsistencyTest, AWinIsStoredWholeOrNotAtAllWhereverTheDiskGivesOut)
{
    bool everyWriteWentThrough = false;
    for (int writes = 0; !everyWriteWentThrough; ++writes) {
        ASSERT_LT(writes, 100) << "the outcome never got all its writes through";
        LevelWorld game({ LevelWith(""), LevelWith(""), LevelWith(""), LevelWith(""), LevelWith(""), LevelWith("") });
        std::filesystem::path dataDir = game.folder.Path();
        {
            testing::FailingDisk disk(INT_MAX);
            game.Boot();
            for (int n = 2; n <= 5; ++n)
                DataSaver::PlayerData().AddLevel(Level(n));
            LevelController& level = game.Play(5);
            disk.AllowWrites(writes);
            level.ShowLevelCompletePanel();
            everyWriteWentThrough = !disk.Failed();
            game.runtime.reset();
        }
        StoredWin win = ReadBack(dataDir);
        bool untouched = !win.completed && win.stars == 0 && !win.nextUnlocked;
        bool whole = win.completed && win.stars == 3 && win.nextUnlocked;
        EXPECT_TRUE(untouched || whole) << "after " << writes << " writes: completed " << win.completed << ", "
                                        << win.stars << " stars, level 6 " << (win.nextUnlocked ? "unlocked" : "locked");
        if (everyWriteWentThrough) {
            EXPECT_TRUE(whole);
        }
    }
}

}
}
