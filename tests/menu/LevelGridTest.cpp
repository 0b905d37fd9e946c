/*
 * Checks the level select grid against seeded star records: which buttons unlock, which page
 * opens, and what a tap leaves on GameManager. The records must be in the data folder before Boot,
 * so MenuWith seeds and then boots. Cases that depend on how many levels the build has use a
 * LevelWorld instead, and do the seeding and booting themselves. Button states are read through
 * named entities, and scene changes are awaited with RunUntil.
 */
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "flow/GameManager.h"
#include "menu/LevelGridPages.h"
#include "menu/LevelSelectButton.h"
#include "menu/MainMenu.h"
#include "menu/MenuWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;
using testing::LevelWorld;

Colour ColourOf(GameWorld& game, const std::string& name) { return game.Named(name).Get<Button>()->colour; }

bool Interactable(GameWorld& game, const std::string& name) { return game.Named(name).Get<Button>()->interactable; }

TEST(LevelGridTest, ButtonsUnlockFromTheRecordsAndTheNewestIsHighlighted)
{
    struct Case {
        std::vector<int> stars;
        int newest;
        int total;
    };
    // The last record, with 0 stars, is the newest open level: five records open levels 1 to 5,
    // highlight 5 and total 4 * 3 = 12.
    const Case cases[] = { { { 0 }, 1, 0 }, { { 3, 3, 3, 3, 0 }, 5, 12 } };
    for (const Case& test : cases) {
        GameWorld game;
        testing::MenuWith(game, test.stars);
        testing::ShowPanel(game, "LevelSelectPanel");
        for (int level = 1; level <= 16; ++level) {
            std::string n = std::to_string(level);
            bool open = level <= test.newest;
            EXPECT_EQ(Interactable(game, "LevelButton" + n), open) << n;
            EXPECT_EQ(game.Shown("LevelLock" + n), !open) << n;
            // Testing open first keeps the index in range, because levels past the newest have no
            // entry in stars.
            bool starred = open && test.stars[level - 1] == 3;
            for (int star = 1; star <= 3; ++star)
                EXPECT_EQ(game.Shown("LevelStar" + n + "_" + std::to_string(star)), starred) << n;
            // Comparing the two booleans checks both ways: the newest level has the colour and no
            // other button on the page does.
            EXPECT_EQ(ColourOf(game, "LevelButton" + n) == LevelSelectButton::NewestColour, level == test.newest) << n;
        }
        EXPECT_EQ(game.Named("TotalStars").Get<Label>()->text, std::to_string(test.total));
        EXPECT_EQ(GameManager::Instance()->TotalStars, test.total);
    }
}

TEST(LevelGridTest, OnlyTheOddLevelsFromThreeOnAskForAnInterstitialAndNoneIsASpeedRun)
{
    const bool interstitial[] = { false, false, true, false };
    for (int level = 1; level <= 4; ++level) {
        GameWorld game;
        testing::MenuWith(game, { 3, 3, 3, 0 });
        testing::ShowPanel(game, "LevelSelectPanel");
        GameManager& manager = *GameManager::Instance();
        // Set beforehand, so the check below shows that the tap clears the flag and not merely
        // that it started out false.
        manager.SpeedRun = true;
        testing::Tap(game, "LevelButton" + std::to_string(level));
        EXPECT_EQ(manager.ShowInterstitial, interstitial[level - 1]) << level;
        EXPECT_FALSE(manager.SpeedRun) << level;
        if (level != 2)
            continue;
        // Level n is scene n + 1, since the menu is scene 1; level 2 is therefore awaited as scene
        // 3.
        ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(3); }));
        // A second of play gives a wrongly running timer the chance to move off 0.
        testing::RunSeconds(*game.runtime, 1);
        EXPECT_FALSE(game.Shown("TimeText")) << "an untimed level";
        EXPECT_EQ(manager.SpeedRunTimer, 0);
    }
}

TEST(LevelGridTest, ARecordPastTheBuildIsKeptButOpensNothing)
{
    // Two levels but three records, so record 3 has no level behind it and the highlight falls
    // back to level 2.
    LevelWorld game({ testing::LevelWith(""), testing::LevelWith("") });
    testing::SeedRecords(game.folder.Path(), { 3, 3, 0 });
    game.Boot();
    testing::ShowPanel(game, "LevelSelectPanel");
    EXPECT_TRUE(game.runtime->Log().Contains("Level record 3 is not a level of this build: no button unlocked"));
    EXPECT_FALSE(Interactable(game, "LevelButton3"));
    EXPECT_TRUE(game.Shown("LevelLock3"));
    EXPECT_EQ(ColourOf(game, "LevelButton2"), LevelSelectButton::NewestColour);
    EXPECT_EQ(DataSaver::PlayerData().LevelsProperty.size(), 3u);
    EXPECT_EQ(GameManager::Instance()->TotalStars, 6);
    // Called directly because the button is locked: StartLevel has to refuse by itself, without
    // relying on the lock.
    game.Named("LevelButton3").Get<LevelSelectButton>()->StartLevel();
    EXPECT_FALSE(GameManager::Instance()->IsChangingScene()) << "no scene past the last level loads";
}

TEST(LevelGridTest, PlayOpensTheGridAtThePageOfTheNewestLevel)
{
    struct Case {
        int files;
        int pages;
    };
    // A page holds 16 buttons, so 20 levels need 2 pages and 64 need 4. Seventeen records make
    // level 17 the newest, the first button of page 2.
    for (Case test : { Case { 20, 2 }, Case { 64, 4 } }) {
        LevelWorld game { std::initializer_list<std::string> {} };
        // The level files have to exist before Boot, as the page count comes from them.
        testing::WriteLevels(game, test.files);
        testing::SeedRecords(game.folder.Path(), std::vector<int>(17, 3));
        game.Boot();
        MainMenu::Instance()->Play();
        testing::RunSeconds(*game.runtime, 1);
        std::string pages = std::to_string(test.pages);
        EXPECT_TRUE(game.Shown("LevelSelectPanel")) << test.files;
        EXPECT_FALSE(game.Shown("MainPanel")) << test.files;
        EXPECT_TRUE(game.Shown("LevelButton17")) << test.files;
        EXPECT_FALSE(game.Shown("LevelButton16")) << test.files;
        EXPECT_EQ(game.Named("LevelPageText").Get<Label>()->text, "2 / " + pages);
        EXPECT_TRUE(Interactable(game, "LevelPagePrevious")) << test.files;
        EXPECT_EQ(Interactable(game, "LevelPageNext"), test.pages > 2) << test.files;
        EXPECT_EQ(game.runtime->FindByName("LevelButton" + std::to_string(test.pages * 16 + 1)), nullptr) << test.files;
        // With 20 levels, button 21 exists only to fill page 2; with 64, level 64 is real but lies
        // past the newest, 17.
        EXPECT_FALSE(Interactable(game, "LevelButton" + std::to_string(test.files == 20 ? 21 : 64))) << "locked past the newest level";
        // Covers the buttons on hidden pages too, not just those of the open page.
        for (int level = 1; level <= test.pages * 16; ++level) {
            const Button& button = *game.Named("LevelButton" + std::to_string(level)).Get<Button>();
            EXPECT_GE(std::min(button.width, button.height), 64) << "a finger's size";
        }
        testing::Tap(game, "LevelPagePrevious");
        EXPECT_TRUE(game.Shown("LevelButton1")) << test.files;
        EXPECT_EQ(game.Named("LevelPageText").Get<Label>()->text, "1 / " + pages);
        EXPECT_FALSE(Interactable(game, "LevelPagePrevious")) << test.files;
    }
}

TEST(LevelGridTest, PlayWithOnlyTheFirstLevelGoesStraightIntoItAndShowsWhenItIsASpeedRun)
{
    GameWorld game;
    testing::MenuWith(game, { 0 });
    EXPECT_FALSE(game.Shown("SpeedRunNext"));
    GameManager& manager = *GameManager::Instance();
    manager.SpeedRun = true;
    // The flag changed after boot, so StartMenu is run again to bring the SpeedRunNext sign up to
    // date.
    MainMenu::Instance()->StartMenu();
    EXPECT_TRUE(game.Shown("SpeedRunNext"));
    MainMenu::Instance()->Play();
    EXPECT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); }));
    // Unlike a level button, Play keeps the speed run flag when it goes straight into level 1.
    EXPECT_TRUE(manager.SpeedRun);
}

}
}
