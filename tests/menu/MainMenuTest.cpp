/*
 * Exercises the main menu: what it shows on a first run and for a returning player, how its
 * buttons start play, and how one panel replaces another. A plain Boot gives a first run, while
 * PlayerWithStars seeds records first. The tests set GameManager's flags by hand, call the menu's
 * methods and then read the flags, labels and panels.
 */
#include "core/Entity.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "menu/MainMenu.h"
#include "menu/MenuWorld.h"
#include "panels/HintsPanel.h"
#include "progress/DataSaver.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;

// A player who has passed the tutorial, with the given stars on levels 1, 2, ...
GameWorld& PlayerWithStars(GameWorld& game, const std::vector<int>& stars) { return testing::MenuWith(game, stars); }

TEST(MainMenuTest, OnAFirstRunTheMenuAsksForTheLanguageAndComputesNoStars)
{
    GameWorld game;
    game.Boot();
    // No sum of stars can give -1, so finding it unchanged proves that StartMenu did not compute a
    // total.
    GameManager::Instance()->TotalStars = -1;
    MainMenu::Instance()->StartMenu();
    EXPECT_TRUE(game.Shown("LanguagePanel"));
    EXPECT_FALSE(game.Shown("MainPanel"));
    EXPECT_FALSE(game.Shown("HintsButton"));
    EXPECT_EQ(GameManager::Instance()->TotalStars, -1);
}

TEST(MainMenuTest, TheStarTotalIsTheSumOfTheLevelRecords)
{
    struct Case {
        std::vector<int> stars;
        int total;
    };
    const Case cases[] = { { { 0 }, 0 }, { { 3, 3, 3, 3, 0 }, 12 } };
    for (const Case& test : cases) {
        GameWorld game;
        PlayerWithStars(game, test.stars);
        EXPECT_TRUE(game.Shown("MainPanel"));
        EXPECT_TRUE(game.Shown("HintsButton"));
        EXPECT_EQ(game.Named("HintsButton").Parent()->name, "HintsButtonMainMenuAnchor");
        EXPECT_EQ(game.Named("TotalStars").Get<Label>()->text, std::to_string(test.total));
        EXPECT_EQ(GameManager::Instance()->TotalStars, test.total);
    }
}

TEST(MainMenuTest, AFreshPlayerSeesThreeHintsAndChangingThemStoresTheRecord)
{
    GameWorld game;
    Runtime& runtime = game.Boot();
    EXPECT_EQ(game.Named("HintsCount").Get<Label>()->text, "3");
    HintsPanel::Instance()->Hints(5);
    EXPECT_EQ(game.Named("HintsCount").Get<Label>()->text, "5");
    // This searches the raw JSON text, so it relies on the record being stored without a space
    // after the colon.
    EXPECT_NE(runtime.Store().GetString("PlayerData").find("\"Hints\":5"), std::string::npos);
}

TEST(MainMenuTest, StartingPlayLoadsLevelOneWithTheModeFlagsAsEachButtonSetsThem)
{
    GameWorld game;
    PlayerWithStars(game, { 0 });
    GameManager& manager = *GameManager::Instance();
    // Stands for time left from an earlier run; it must be back at 0 as soon as SpeedRun returns,
    // before the scene has loaded.
    manager.SpeedRunTimer = 42;
    MainMenu::Instance()->SpeedRun();
    EXPECT_EQ(manager.SpeedRunTimer, 0);
    EXPECT_TRUE(manager.SpeedRun);
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); }));

    // Each button is pressed from the menu, so the menu scene is loaded again first, and
    // MainMenu::Instance() is asked anew afterwards.
    manager.LoadScene(1, false);
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(1); }));
    MainMenu::Instance()->PlayGame();
    EXPECT_TRUE(manager.SpeedRun) << "only a level button clears it";
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); }));

    manager.LoadScene(1, false);
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(1); }));
    MainMenu::Instance()->PlayTutorial();
    EXPECT_TRUE(manager.tutorialReplay);
    EXPECT_FALSE(manager.IsTutorial()) << "a replay leaves the stored first-run state as it was";
    EXPECT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); }));
}

TEST(MainMenuTest, APanelSwitchWaitsForBothPanelsThenSwapsThemBehindTheOverlay)
{
    GameWorld game;
    Runtime& runtime = game.Boot();
    MainMenu& menu = *MainMenu::Instance();
    Entity& language = game.Named("LanguagePanel");
    Entity& main = game.Named("MainPanel");
    // With game time stopped, the switch can finish only if its overlay does not run on scaled
    // time.
    runtime.clock.timeScale = 0;
    menu.OpenAndClosePanel();
    menu.OpenPanel(main.GetHandle());
    testing::RunSeconds(runtime, 1);
    EXPECT_TRUE(language.IsShown()) << "still waiting for the panel to close";
    menu.ClosePanel(language.GetHandle());
    // After 31 frames the old panel is gone and the new one not yet shown; 6 more bring it up.
    // These counts follow the overlay's timing and must change with it.
    testing::RunFrames(runtime, 31);
    EXPECT_FALSE(language.IsShown());
    EXPECT_FALSE(main.IsShown());
    testing::RunFrames(runtime, 6);
    EXPECT_TRUE(main.IsShown());
}

}
}
