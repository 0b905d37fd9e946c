/*
 * Records the end of a won level frame by frame and checks that the win panel, the covering
 * overlay and the information message take turns on screen. Each test sets up a win, and two of
 * them let a Watch run the game and store a Moment after every frame. The Watch then answers
 * questions from that recording alone, so a rule broken for a single frame is still caught. A
 * recording must be run before it is asked anything, and a later run adds to the same one.
 */
#include "core/Entity.h"
#include "flow/LoadingPanel.h"
#include "panels/InformationPanel.h"
#include "support/LevelWorld.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace brimoza {
namespace {

using testing::LevelWorld;
using testing::LevelWith;

// Gives the level's JSON as text, ready to hand to LevelWorld. A file that cannot be opened yields
// an empty string rather than an error here.
std::string ShippedLevel(const char* file)
{
    std::ifstream in(std::filesystem::path(BRIMOZA_ASSET_DIR) / "levels" / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the screen shows of the level's end, frame by frame.
struct Moment {
    // Counted from the start of the recording, not from the level's start or the win.
    double seconds;
    bool emoji;
    float message;   // the information panel's fade
    float overlay;   // the cover's
    bool winPanel;
    float winPanelFade;
    bool starsLanded;
};

struct Watch {
    LevelWorld& game;
    std::vector<Moment> moments;

    // Runs 60 frames for each second asked, so 1.5 makes 90, and appends to what earlier calls
    // recorded.
    void Run(double seconds)
    {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            game.runtime->RunFrame(testing::Frame);
            Entity& panel = game.Named("LevelCompletePanel");
            // A star's animator that has not started is not playing either, so a fired trigger is
            // required first; otherwise the stars would count as landed before they ever flew.
            bool landed = !game.Named("Stars").Get<Animator>()->FiredTriggers().empty();
            for (const char* star : { "Star0", "Star1", "Star2" })
                landed = landed && !game.Named(star).Get<Animator>()->IsPlaying();
            moments.push_back({ moments.size() * testing::Frame, game.Shown("Emoji"), InformationPanel::Instance()->animator->Alpha(),
                LoadingPanel::Instance()->animator->Alpha(), panel.IsShown(), panel.Get<Animator>()->Alpha(), landed });
        }
    }

    // The message never shows over the emoji and the gate, changes only all at once behind a full
    // cover, and comes in only over a win panel that is already in; the win panel never moves while
    // the message shows.
    void ExpectOnePanelAtATime() const
    {
        // Starts at the second moment because each rule compares a frame with the one before it.
        for (std::size_t i = 1; i < moments.size(); ++i) {
            const Moment& before = moments[i - 1];
            const Moment& now = moments[i];
            SCOPED_TRACE("at " + std::to_string(now.seconds) + " s");
            if (now.emoji) {
                EXPECT_EQ(now.message, 0);
            }
            if (now.message != before.message) {
                EXPECT_EQ(now.overlay, 1) << "the message changes behind the cover only";
                EXPECT_TRUE(now.message == 0 || now.message == 1) << now.message;
            }
            if (before.message == 0 && now.message > 0) {
                EXPECT_TRUE(now.winPanel && now.winPanelFade == 1);
            }
            if (now.winPanelFade != before.winPanelFade) {
                EXPECT_EQ(now.message, 0) << "the win panel comes in before the message";
            }
        }
    }

    double MessageIn() const
    {
        // The -1 for a message that never came also fails a caller's "later than" check.
        for (const Moment& moment : moments)
            if (moment.message > 0)
                return moment.seconds;
        return -1;
    }

    // Whether, when the cover began to come for the message, the win panel was in: shown at its
    // full fade, uncovered and with its stars landed.
    bool WinPanelWasInBeforeTheCover() const
    {
        // Finds the first frame with the message, then steps back over the covered frames before
        // it. If the message shows from frame 300 and the cover from 280, i ends at 280, so
        // moments[279] is the last uncovered frame and moments[278] the one before it.
        std::size_t i = 0;
        while (i < moments.size() && moments[i].message == 0)
            ++i;
        while (i > 0 && moments[i - 1].overlay > 0)
            --i;
        // Two frames before the cover are read below, and the unsigned index would wrap without
        // them.
        if (i < 2)
            return false;
        const Moment& cover = moments[i - 1];
        return cover.winPanel && cover.winPanelFade == 1 && cover.starsLanded && moments[i - 2].overlay == 0 && moments[i - 2].winPanel;
    }
};

TEST(OnePanelAtATimeTest, ANewBallIsAnnouncedAloneOnceTheWinPanelIsIn)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    LevelController& level = game.Play(1);
    GameManager::Instance()->TotalStars = 31;
    level.ShowLevelCompletePanel();
    ASSERT_EQ(DataSaver::PlayerData().Balls.back().id, 1) << "three more stars reach the first ball's 32";
    Watch watch { game, {} };
    watch.Run(6);
    EXPECT_TRUE(watch.WinPanelWasInBeforeTheCover()) << "the cover comes for the message only once the win panel is in";
    EXPECT_GT(watch.MessageIn(), 3.9) << "after the stars have landed";
    EXPECT_EQ(InformationPanel::Instance()->animator->Alpha(), 1);
    EXPECT_TRUE(game.Shown("ItemImage"));
    EXPECT_EQ(game.Named("UnlockText").Get<Label>()->text, "Congratulations! You've unlocked a new ball!");

    // No frame runs between the two taps, so a double tap must still end in one ordinary close.
    game.Named("InformationClose").Get<Button>()->Tap();
    game.Named("InformationClose").Get<Button>()->Tap();
    // Extends the same recording, so the rules checked at the end cover the message leaving as
    // well as coming.
    watch.Run(1.5);
    EXPECT_EQ(InformationPanel::Instance()->animator->Alpha(), 0);
    EXPECT_TRUE(game.Shown("LevelCompletePanel"));
    EXPECT_EQ(LoadingPanel::Instance()->animator->Alpha(), 0);
    watch.ExpectOnePanelAtATime();
}

TEST(OnePanelAtATimeTest, APlayerWhoMovesOnBeforeTheStarsLandHearsOfTheNewBallOnTheNextLevel)
{
    LevelWorld game({ LevelWith(""), LevelWith("") });
    LevelController& level = game.Play(1);
    GameManager::Instance()->TotalStars = 31;
    level.ShowLevelCompletePanel();
    // Short of the 3.9 seconds the test above sets as the message's earliest time, so Next is
    // tapped before it has come.
    testing::RunSeconds(*game.runtime, 3);
    ASSERT_TRUE(game.Shown("LevelCompletePanel"));
    game.Named("NextLevelButton").Get<Button>()->Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(3); }));
    testing::RunSeconds(*game.runtime, 0.5);
    // Comparing the whole list also fails on a second opening or a close.
    EXPECT_EQ(InformationPanel::Instance()->animator->FiredTriggers(), std::vector<std::string> { "Open" });
    EXPECT_EQ(game.Named("UnlockText").Get<Label>()->text, "Congratulations! You've unlocked a new ball!");
}

TEST(OnePanelAtATimeTest, TheTutorialsWellDoneComesAloneOverTheWinPanel)
{
    LevelWorld game({ ShippedLevel("level01.json"), ShippedLevel("level02.json") }, false);
    game.Play(1);
    game.Launch(65);
    // Recording starts at the launch, so the ten seconds hold the flight and the win as well as
    // the message.
    Watch watch { game, {} };
    watch.Run(10);
    ASSERT_TRUE(game.Sent("Level_Win", 1));
    EXPECT_TRUE(watch.WinPanelWasInBeforeTheCover());
    EXPECT_EQ(game.Named("InformationText").Get<Label>()->text, "Well done! You're ready for the real levels.");
    EXPECT_EQ(InformationPanel::Instance()->animator->Alpha(), 1);

    game.Named("InformationOK").Get<Button>()->Tap();
    watch.Run(1.5);
    EXPECT_EQ(InformationPanel::Instance()->animator->Alpha(), 0);
    EXPECT_TRUE(game.Shown("LevelCompletePanel"));
    watch.ExpectOnePanelAtATime();
}

}
}
