/*
 * Checks which face the emoji picks at a level's end and what the information panel shows and does
 * in its different uses. The emoji tests follow the chosen index on the animator and the place
 * kept in the store, which carries each cycle from one level to the next. The panel test drives a
 * single panel through its uses in turn, so each step starts from what the step before left.
 */
#include "core/store/KeyValueStore.h"
#include "level/AnimatedEmoji.h"
#include "level/BallSpawner.h"
#include "panels/InformationPanel.h"
#include "support/LevelWorld.h"
#include <climits>
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

// Starts level 1 afresh for each face, since an emoji object plays only one. The game itself is
// kept between calls, so its store remembers the place in the cycle.
int ShownFace(LevelWorld& game, bool happy)
{
    game.Play(1);
    game.Named("Emoji").Show();
    AnimatedEmoji& emoji = *game.Named("Emoji").Get<AnimatedEmoji>();
    emoji.PlayHappyAnimation(happy);
    return emoji.animator->GetInteger(AnimatedEmoji::EMOJI_INDEX);
}

TEST(EmojiTest, EachKindRunsThroughItsOwnCycleAcrossLevelEnds)
{
    LevelWorld game({ LevelWith("") });
    std::vector<int> sad;
    for (int i = 0; i < 7; ++i)
        sad.push_back(ShownFace(game, false));
    EXPECT_EQ(sad, (std::vector<int> { 0, 1, 2, 3, 4, 5, 0 }));
    std::vector<int> happy;
    for (int i = 0; i < 6; ++i)
        happy.push_back(ShownFace(game, true));
    EXPECT_EQ(happy, (std::vector<int> { 6, 7, 8, 9, 10, 6 }));
    // The store holds the place of the next face: the seventh sad face was 0 again, so 1 is due.
    EXPECT_EQ(game.runtime->Store().GetInt("SadEmoji"), 1);
}

// 42 lies outside the happy faces 6 to 10, and INT_MAX is also a value that cannot be increased by
// one without overflow. Reading the sad place with a default of -1 shows that the second call
// wrote nothing.
TEST(EmojiTest, OneFaceAnObjectAndAStoredPlaceOutsideItsCycleStartsItAgain)
{
    for (int stored : { 42, INT_MAX }) {
        LevelWorld game({ LevelWith("") });
        game.Boot();
        game.runtime->Store().SetInt("HappyEmoji", stored);
        game.Play(1);
        game.Named("Emoji").Show();
        AnimatedEmoji& emoji = *game.Named("Emoji").Get<AnimatedEmoji>();
        emoji.PlayHappyAnimation(true);
        emoji.PlayHappyAnimation(false);
        EXPECT_EQ(emoji.animator->FiredTriggers(), std::vector<std::string> { "PopUp" });
        EXPECT_EQ(game.runtime->Store().GetInt("HappyEmoji"), 6) << stored;
        EXPECT_EQ(game.runtime->Store().GetInt("SadEmoji", -1), -1);
    }
}

TEST(InformationPanelTest, TheFacesShowWhatTheyShouldAndOnlyOKClosesTheTutorialFace)
{
    LevelWorld game({ LevelWith("") });
    game.Boot();
    InformationPanel& panel = *InformationPanel::Instance();
    // Selecting before anything is unlocked must leave the first ball in use.
    panel.SelectBall();
    EXPECT_EQ(BallSpawner::Instance()->CurrentBall(), 0) << "nothing unlocked yet";

    panel.UnlockItem(1);
    EXPECT_TRUE(game.Shown("ItemImage"));
    EXPECT_EQ(game.Named("ItemNameText").Get<Label>()->text, "Cricket Ball");
    panel.SelectBall();
    EXPECT_EQ(BallSpawner::Instance()->CurrentBall(), 1);

    // A plain message has to clear the picture and unlock text left by the ball shown just before.
    panel.InformationText("Coming Soon");
    EXPECT_FALSE(game.Shown("ItemImage"));
    EXPECT_EQ(game.Named("UnlockText").Get<Label>()->text, "");

    panel.EnableOKButton(2);
    panel.Open();
    EXPECT_FALSE(game.Named("InformationClose").Get<Button>()->interactable);
    game.Named("InformationOK").Get<Button>()->Tap();
    EXPECT_TRUE(GameManager::Instance()->IsChangingScene()) << "phase 2 OK restarts the first level";
    EXPECT_EQ(panel.animator->FiredTriggers().back(), "Close");
}

}
}
