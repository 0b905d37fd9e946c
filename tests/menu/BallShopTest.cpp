/*
 * Plays the ball shop by tapping its cards in a running game and checks what the cards show, what
 * the saved player data holds and which ball the next level uses. ShopWithStars prepares the menu,
 * sets the star total and opens the panel, so each test starts from a known total.
 */
#include "core/Entity.h"
#include "core/render/SpriteRenderer.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "level/BallController.h"
#include "menu/BallSelector.h"
#include "menu/MainMenu.h"
#include "menu/MenuWorld.h"
#include "panels/InformationPanel.h"
#include "scenes/Art.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::GameWorld;

BallSelector& Card(GameWorld& game, int ball) { return *game.Named("BallCard" + std::to_string(ball)).Get<BallSelector>(); }

// Returns the ids in their stored order, duplicates included, so comparing the whole list also
// catches a ball that was added twice.
std::vector<int> Owned()
{
    std::vector<int> ids;
    for (const Ball& ball : DataSaver::PlayerData().Balls)
        ids.push_back(ball.id);
    return ids;
}

GameWorld& ShopWithStars(GameWorld& game, int stars)
{
    testing::MenuWith(game, { 0 });
    // The total is set before the panel opens, so that the shop already finds it there when it is
    // shown.
    GameManager::Instance()->TotalStars = stars;
    testing::ShowPanel(game, "BallShopPanel");
    return game;
}

TEST(BallShopTest, CardsShowPriceSpeedAndTheChosenBall)
{
    GameWorld game;
    ShopWithStars(game, 0);
    EXPECT_TRUE(game.Shown("BallSelected0"));
    EXPECT_FALSE(game.Shown("BallLock0"));
    EXPECT_FALSE(game.Shown("BallPriceTag0"));
    for (int ball = 1; ball < art::BallSkinCount; ++ball) {
        std::string id = std::to_string(ball);
        EXPECT_TRUE(game.Shown("BallLock" + id)) << id;
        EXPECT_FALSE(game.Shown("BallSelected" + id)) << id;
        EXPECT_EQ(game.Named("BallPrice" + id).Get<Label>()->text, std::to_string(Card(game, ball).TotalStarsToUnlock)) << id;
        // The bar runs from speed 20 (empty) to 50 (full); a speed of 35 would fill (35 - 20) /
        // 30, which is half.
        float fill = game.Named("BallSpeedBar" + id).Get<Image>()->fillAmount;
        EXPECT_FLOAT_EQ(fill, (Card(game, ball).BallSpeed - 20) / 30) << id;
    }
    EXPECT_EQ(Card(game, 2).TotalStarsToUnlock, 32);
}

TEST(BallShopTest, TooFewStarsSayWhatTheBallCostsAndChangeNothing)
{
    GameWorld game;
    ShopWithStars(game, 10);
    testing::Tap(game, "BallCard2");
    EXPECT_EQ(InformationPanel::Instance()->InformationText(), "Unlock with 32 Stars");
    EXPECT_EQ(Owned(), std::vector<int> { 0 });
    EXPECT_TRUE(game.Shown("BallLock2"));
    EXPECT_TRUE(game.Shown("BallSelected0"));
}

TEST(BallShopTest, EnoughStarsTakeTheBallForGoodAndTheNextLevelFliesIt)
{
    GameWorld game;
    Runtime& runtime = ShopWithStars(game, 32).runtime.value();
    testing::Tap(game, "BallCard2");
    EXPECT_EQ(Owned(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ(DataSaver::PlayerData().CB, 2);
    // The choice must have reached the stored text as well, not just the data in memory.
    EXPECT_NE(runtime.Store().GetString("PlayerData").find("\"CB\":2"), std::string::npos);
    EXPECT_TRUE(game.Shown("BallSelected2"));
    EXPECT_FALSE(game.Shown("BallSelected0"));
    EXPECT_FALSE(game.Shown("BallLock2"));
    EXPECT_FALSE(game.Shown("BallPriceTag2"));
    EXPECT_EQ(GameManager::Instance()->TotalStars, 32) << "stars are never spent";

    // With no stars left, ball 2 at 32 stars could not be unlocked again, so the taps below work
    // through ownership alone.
    GameManager::Instance()->TotalStars = 0;
    testing::Tap(game, "BallCard0");
    EXPECT_EQ(DataSaver::PlayerData().CB, 0) << "an owned ball is chosen whatever the stars";
    testing::Tap(game, "BallCard2");
    EXPECT_EQ(Owned(), (std::vector<int> { 0, 2 })) << "listed once";

    GameManager::Instance()->LoadScene(2, false);
    // The scene change takes a number of frames, and the level's ball is looked up only after it
    // is done.
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(2); }));
    testing::RunFrames(runtime, 2);
    BallController* ball = BallController::Instance();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Owner().Get<SpriteRenderer>()->sprite, art::BallSkin(2));
}

}
}
