/*
 * Plays levels with a timed hint and checks the cue that tells the player when to launch. Times
 * are read from HintCue's own clock, which starts with the level, while a loading overlay still
 * covers it. The helpers build the level, start it with the hint in use and run to a moment on
 * that clock; the tests then read the cue's text and the brightness of a path dot just inside and
 * just outside the launch span.
 */
#include "core/Entity.h"
#include "core/render/SpriteRenderer.h"
#include "core/ui/Label.h"
#include "flow/GameManager.h"
#include "flow/LoadingPanel.h"
#include "level/HintCue.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWorld;

// A moving wall off to the side (gliding 1 unit at 1 a second: 2 s a round trip), and a hint whose launch wins `within` either side of 2 s after the level's start.
std::string TimedHint(const char* mover, double within)
{
    // The mover text is pasted in raw, so it may close its own wall and open another, as the
    // two-wall constant below does.
    return R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1},
        "walls": [{"at": [3, 0], "size": [0.5, 0.5], "mover": )"
        + std::string(mover) + R"(}],
        "hint": {"degrees": 90, "launchAt": 2, "launchWithin": )"
        + std::to_string(within) + R"(, "path": [[0, -6], [0, 0], [0, 5]]}})";
}
constexpr const char* RoundTripOf2s = R"({"a": [3, 0], "b": [3, 1], "speed": 1})";
// Round trips of 2.52 s and 2.92 s: they come round together only after minutes, which no player waits.
constexpr const char* NoSharedRoundTrip = R"({"a": [3, 0], "b": [3, 1], "speed": 0.8}}, {"at": [-3, 0], "size": [0.5, 0.5], "mover": {"a": [-3, 0], "b": [-3, 1.45], "speed": 1})";

std::string CueText(LevelWorld& game) { return game.Named("HintCueText").Get<Label>()->text; }
// One dot stands for the whole path; the tests only compare its alpha with an earlier reading.
float DotAlpha(LevelWorld& game) { return game.Named("HintDot1").Get<SpriteRenderer>()->colour.a; }

// Gives up after 30 s. A failed assertion leaves only this helper, not the test that called it.
void RunUntilSinceStart(LevelWorld& game, double seconds)
{
    ASSERT_TRUE(game.RunUntil([&] { return HintCue::Instance()->SinceStart() >= seconds; }, 30));
}

void PlayWithHint(LevelWorld& game)
{
    game.Boot();
    // GameManager is there only after Boot, and the wish for a hint must be set before the level
    // starts.
    GameManager::Instance()->UseHint = true;
    game.Play(1);
    ASSERT_TRUE(game.Shown("HintPath"));
    ASSERT_TRUE(HintCue::Instance()->Started());
}

TEST(HintCueTest, TheLevelShowsWhenTheOverlayHasGoneOnTheClockFromTheLevelsStart)
{
    LevelWorld game({ TimedHint(RoundTripOf2s, 0.5) });
    game.Boot();
    // Loads level 1, which is scene 2, directly instead of through Play, so that the overlay can
    // be watched while it fades.
    GameManager::Instance()->LoadScene(2, false);
    ASSERT_TRUE(game.RunUntil([] { return HintCue::Instance() && HintCue::Instance()->Started(); }));
    Animator& overlay = *LoadingPanel::Instance()->animator.Get();
    ASSERT_TRUE(game.RunUntil([&] { return overlay.Alpha() == 0; }));
    double shown = HintCue::Instance()->SinceStart();
    // The overlay must be gone at LevelShownAt or less than one frame before it; the small
    // allowance absorbs rounding.
    EXPECT_LE(shown, LevelShownAt + 1e-9);
    EXPECT_GT(shown, LevelShownAt - 1.0 / 60) << "the level shows a frame or more before it is said to";
}

TEST(HintCueTest, ATimedHintSaysNowEachTimeTheWallsComeRound)
{
    LevelWorld game({ TimedHint(RoundTripOf2s, 0.5) });
    PlayWithHint(game);
    EXPECT_TRUE(game.Shown("HintCueText"));
    EXPECT_EQ(CueText(game), "Wait...");
    float dimmed = DotAlpha(game);
    // The launch at 2 s, give or take 0.5 s, opens at 1.5 and closes at 2.5, then again at 3.5 to
    // 4.5 and 5.5 to 6.5. Each check falls 0.05 s after an edge, so a cue a few frames late would
    // fail.
    for (double round : { 0.0, 2.0, 4.0 }) {
        RunUntilSinceStart(game, round + 1.55);
        EXPECT_EQ(CueText(game), "Now!") << round;
        EXPECT_GT(DotAlpha(game), dimmed) << "the path brightens while the launch wins";
        RunUntilSinceStart(game, round + 2.55);
        EXPECT_EQ(CueText(game), "Wait...") << round;
        EXPECT_EQ(DotAlpha(game), dimmed);
    }
}

TEST(HintCueTest, TheFirstNowOpensOnceTheLevelShows)
{
    // The file's span, 0.1 to 0.5 s, is under the overlay; its next round is the first shown.
    std::string early = TimedHint(RoundTripOf2s, 0.2);
    // The 13 characters replaced are the key, its quotes, the colon, the space and the digit 2.
    early.replace(early.find("\"launchAt\": 2"), 13, "\"launchAt\": 0.3");
    LevelWorld earlyGame({ early });
    PlayWithHint(earlyGame);
    // 0.45 s is inside the file's span but must still say to wait. 2.3 s is the middle of the next
    // round, 2.1 to 2.5 s.
    RunUntilSinceStart(earlyGame, 0.45);
    EXPECT_EQ(CueText(earlyGame), "Wait...");
    RunUntilSinceStart(earlyGame, 2.3);
    EXPECT_EQ(CueText(earlyGame), "Now!");
}

TEST(HintCueTest, TooLateOnlyWhenTheSpanCannotComeRound)
{
    LevelWorld game({ TimedHint(NoSharedRoundTrip, 0.5) });
    PlayWithHint(game);
    RunUntilSinceStart(game, 2);
    EXPECT_EQ(CueText(game), "Now!");
    RunUntilSinceStart(game, 2.55);
    EXPECT_EQ(CueText(game), "Too late: restart");
    // Four seconds on, the verdict must still stand: it is final, not a wait for another round.
    RunUntilSinceStart(game, 6.55);
    EXPECT_EQ(CueText(game), "Too late: restart");
}

TEST(HintCueTest, TheCueLeavesWithThePathAtTheLaunch)
{
    LevelWorld game({ TimedHint(RoundTripOf2s, 0.5) });
    PlayWithHint(game);
    RunUntilSinceStart(game, 2);
    game.Launch(90);
    ASSERT_TRUE(game.RunUntil([&] { return !game.Shown("HintPath"); }));
    // One more frame lets the cue follow the path that has just been hidden.
    testing::RunFrames(*game.runtime, 1);
    EXPECT_FALSE(game.Shown("HintCueText"));
}

TEST(HintCueTest, AHintThatIsNotTimedHasNoCue)
{
    LevelWorld game({ testing::LevelWith("") });
    game.Boot();
    GameManager::Instance()->UseHint = true;
    game.Play(1);
    EXPECT_TRUE(game.Shown("HintPath"));
    EXPECT_EQ(HintCue::Instance(), nullptr);
}

}
}
