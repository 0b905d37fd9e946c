#include "core/Entity.h"
#include "core/Pointer.h"
#include "core/render/Camera.h"
#include "flow/LoadingPanel.h"
#include "level/CircleSpawner.h"
#include "panels/InformationPanel.h"
#include "scenes/Art.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace brimoza {
namespace {

using testing::LevelWorld;

std::string ShippedLevel(const char* file)
{
    std::ifstream in(std::filesystem::path(BRIMOZA_ASSET_DIR) / "levels" / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hand's position is not where it points: the fingertip lies a fixed offset away, in world
// units.
Vec2 Fingertip(LevelWorld& game) { return game.Named("TutorialHand").WorldPosition().XY() + art::HandFingertip; }

// A newcomer holds the finger where the hand points and lets go: that wins the tutorial level.
TEST(TutorialTest, FollowingTheHandWinsTheFirstLevel)
{
    LevelWorld game({ ShippedLevel("level01.json") }, false);
    game.Play(1);
    ASSERT_TRUE(game.Shown("TutorialHand"));
    Vec2 aim = CircleSpawner::Instance()->Position().XY();
    Vec2 toFinger = Fingertip(game) - aim;
    // The angle is measured from the launch point to the fingertip, anticlockwise from the right,
    // so straight up is 90.
    float degrees = std::atan2(toFinger.y, toFinger.x) * 180 / std::numbers::pi_v<float>;
    EXPECT_NEAR(degrees, 65, 1) << "the hand points along the level's hint";

    // The pointer takes screen coordinates, so the world point goes through the camera first. The
    // frames that follow are needed for the held finger to be taken as an aim before it is let go.
    game.runtime->pointer.Press(MainCamera()->WorldToScreen(Fingertip(game)));
    testing::RunFrames(*game.runtime, 5);
    game.runtime->pointer.Release();
    testing::RunSeconds(*game.runtime, 3);
    EXPECT_TRUE(game.Sent("Level_Win", 1));
}

TEST(TutorialTest, WordsSayHowToAimUntilTheLaunch)
{
    LevelWorld game({ ShippedLevel("level01.json") }, false);
    game.Play(1);
    ASSERT_TRUE(game.Shown("TutorialAimText"));
    EXPECT_EQ(game.Named("TutorialAimText").Get<Label>()->text, "Hold, drag to aim, let go to launch");
    game.Launch(65);
    EXPECT_FALSE(game.Shown("TutorialAimText"));
    EXPECT_FALSE(game.Shown("TutorialHand"));
}

// A newcomer who taps the ball, or lifts the finger back on it, has launched nothing: the hand and
// the words stay up to show the way again.
TEST(TutorialTest, TheHandAndWordsShowAgainAfterAnAimOnTheBall)
{
    LevelWorld game({ R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1}, "walls": [], "hand": [0, -3],
        "hint": {"degrees": 90}})" },
        false);
    game.Play(1);
    ASSERT_TRUE(game.Shown("TutorialHand"));
    ASSERT_TRUE(game.Shown("TutorialAimText"));
    for (Vec2 via : { Vec2 { 0, 0 }, Vec2 { 120, -80 } }) {
        game.ReleaseNearTheBall({ 4, -3 }, via);
        EXPECT_FALSE(CircleSpawner::Instance()->isApplied);
        EXPECT_TRUE(game.Shown("TutorialHand"));
        EXPECT_TRUE(game.Shown("TutorialAimText"));
    }
    game.Launch(90);
    EXPECT_FALSE(game.Shown("TutorialHand")) << "the launch still takes the hand away";
}

// The closing message belongs to a run of the tutorial, the first or one replayed from the menu, not
// to a replay of level 1.
TEST(TutorialTest, OnlyTheTutorialRunEndsWithItsClosingMessage)
{
    struct Case {
        const char* name;
        bool passed;
        bool tutorialReplay;
    };
    for (const Case& run : { Case { "tutorial run", false, false }, Case { "level 1 again", true, false },
             Case { "tutorial replayed from the menu", true, true } }) {
        SCOPED_TRACE(run.name);
        LevelWorld game({ ShippedLevel("level01.json"), ShippedLevel("level02.json") }, run.passed);
        game.Boot();
        GameManager::Instance()->tutorialReplay = run.tutorialReplay;
        game.Play(1);
        game.Launch(65);
        testing::RunSeconds(*game.runtime, 8);
        ASSERT_TRUE(game.Sent("Level_Win", 1));
        bool closingMessage = game.Named("InformationText").Get<Label>()->text == "Well done! You're ready for the real levels.";
        EXPECT_EQ(closingMessage, !run.passed || run.tutorialReplay);
        EXPECT_FALSE(GameManager::Instance()->IsTutorial());
        EXPECT_FALSE(GameManager::Instance()->tutorialReplay) << "passed, the tutorial is over";
    }
}

// The well done belongs to level 1's win panel. A newcomer who moves on with Next as it is about to
// come, while it comes or once it shows never finds it over level 2, and the scene change keeps its
// cover meanwhile: level 1 is not seen again, nor level 2 come in uncovered. A finger reaches Next
// only before the message's cover comes; later moments tap the button itself.
TEST(TutorialTest, TheClosingMessageNeverShowsOverTheSecondLevel)
{
    struct Moment {
        const char* name;
        double afterWin;   // real seconds; the message is due 4.5 s after the win
        bool byFinger;
    };
    for (const Moment& tap : { Moment { "as it is about to come", 4.5, true }, Moment { "while its cover comes", 4.7, false },
             Moment { "behind its cover", 5.0, false }, Moment { "once it shows", 5.6, false } }) {
        SCOPED_TRACE(tap.name);
        LevelWorld game({ ShippedLevel("level01.json"), ShippedLevel("level02.json") }, false);
        game.Play(1);
        game.Launch(65);
        ASSERT_TRUE(game.RunUntil([] { return LevelController::Instance()->LevelEnded; }, 5));
        testing::RunSeconds(*game.runtime, tap.afterWin);
        Button& next = *game.Named("NextLevelButton").Get<Button>();
        if (tap.byFinger) {
            game.runtime->pointer.Press(next.Owner().WorldPosition().XY());
            game.runtime->RunFrame(testing::Frame);
            game.runtime->pointer.Release();
        } else {
            next.Tap();
        }
        const Animator& message = *InformationPanel::Instance()->animator.Get();
        const Animator& cover = *LoadingPanel::Instance()->animator.Get();
        int frames = 0;
        bool leftCovered = true;
        float messageAfterLevel1 = 0;
        for (int scene = game.runtime->ActiveScene(); frames < 8 * 60; ++frames) {
            game.runtime->RunFrame(testing::Frame);
            if (scene == 2 && game.runtime->ActiveScene() != 2)
                leftCovered = cover.Alpha() == 1;
            scene = game.runtime->ActiveScene();
            if (scene != 2)
                messageAfterLevel1 = std::max(messageAfterLevel1, message.Alpha());
        }
        ASSERT_TRUE(game.SceneChangeDone(3)) << "Next took the player to level 2";
        EXPECT_EQ(messageAfterLevel1, 0) << "the well done showed after level 1";
        EXPECT_TRUE(leftCovered) << "level 1 went uncovered";
        EXPECT_FALSE(GameManager::Instance()->IsTutorial());
    }
}

}
}
