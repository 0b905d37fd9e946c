// The player hears, on screen and in their language, when the game cannot keep their progress or
// has no levels, and plays on.
#include "core/DebugLog.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "panels/InformationPanel.h"
#include "support/FailingDisk.h"
#include "support/LevelWorld.h"
#include <fstream>
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWith;
using testing::LevelWorld;

std::string Message() { return InformationPanel::Instance()->InformationText(); }
// The last trigger decides: after Open and then Close the panel counts as closed, and with no
// triggers it was never opened.
bool PanelOpen()
{
    const auto& triggers = InformationPanel::Instance()->animator->FiredTriggers();
    return !triggers.empty() && triggers.back() == "Open";
}

TEST(SetupNoticeTest, AStoreThatCannotBeReadIsToldOnceAndTheGamePlaysOn)
{
    testing::GameWorld game;
    // The file has to be in place before Boot, which opens it. Its content lacks the header of an
    // SQLite database, so it can't be opened as one.
    std::ofstream(game.folder.Path() / "prefs.sqlite") << std::string(4096, 'x');
    game.Boot();
    testing::RunSeconds(*game.runtime, 1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Message(), "Your saved progress could not be read. You can play on, but nothing will be saved.");
    // The panel is closed first, so that its last trigger is Close and a second notice on
    // returning to the menu would show as a new Open.
    InformationPanel::Instance()->Close();
    GameManager::Instance()->LoadScene(SceneOrder::MainMenu, false);
    game.RunUntil([&] { return game.SceneChangeDone(SceneOrder::MainMenu); });
    testing::RunSeconds(*game.runtime, 1);
    EXPECT_FALSE(PanelOpen()) << "told once only";
}

TEST(SetupNoticeTest, AStoreThatStopsSavingIsToldInThePlayersLanguageWhenItHappens)
{
    testing::GameWorld game;
    {
        // The language is stored by a runtime that is gone at the end of this block, before the
        // game boots on the same folder.
        Runtime seed(testing::ConfigFor(game.folder.Path()));
        seed.Store().SetInt("language", 1);
    }
    // Set up before Boot with a limit too high to reach, so start-up saves normally and the
    // failure can be timed.
    testing::FailingDisk disk(INT_MAX);
    game.Boot();
    testing::RunSeconds(*game.runtime, 1);
    EXPECT_FALSE(PanelOpen()) << "nothing is wrong yet";
    disk.AllowWrites(0);
    // A small setting is enough: the first write that fails brings up the notice, with no scene
    // change needed.
    game.runtime->Store().SetInt("sound", 0);
    testing::RunSeconds(*game.runtime, 1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Message(), "Прогресс не удаётся сохранить на этом устройстве. Играть можно, но после закрытия игры он пропадёт.");
}

TEST(SetupNoticeTest, ABuildWithoutLevelsSaysWhereItLookedAndNeverLeavesTheMenuForABlankScene)
{
    LevelWorld game({}, false);
    game.Boot();
    testing::RunSeconds(*game.runtime, 1);
    EXPECT_EQ(Message(), "No levels were found. The game looked for them in: " + (game.assets.Path() / "levels").string());
    GameManager::Instance()->LoadScene(SceneOrder::FirstLevel, false);
    testing::RunSeconds(*game.runtime, 3);
    // Three seconds is time enough for a scene change, so still being on the menu shows that the
    // request was dropped, not delayed.
    EXPECT_EQ(game.runtime->ActiveScene(), SceneOrder::MainMenu);
    EXPECT_TRUE(game.runtime->Log().Contains("Scene change to 2 ignored: it is the pass-through scene and the build has no levels"));
}

}
}
