/*
 * Runs a level whose hint depends on the moment of launch and follows the text cue and the
 * brightness of the hint path through the three stages: before, during and after the winning span.
 * Two further tests check that the cue goes away together with the path at the launch, and that a
 * hint without timing creates no cue at all. The stages are reached by running frames until the
 * cue's own clock passes a given second.
 */
#include "core/render/SpriteRenderer.h"
#include "core/ui/Label.h"
#include "flow/GameManager.h"
#include "level/HintCue.h"
#include "support/LevelWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using testing::LevelWorld;

// One moving wall off to the side, and a hint that wins from 1.5 s to 2.5 s after the level's start.
LevelWorld TimedHintLevel()
{
    std::string level = R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1},
        "walls": [{"at": [3, 0], "size": [0.5, 0.5], "mover": {"a": [3, 0], "b": [3, 2], "speed": 1}}],
        "hint": {"degrees": 90, "launchAt": 2, "launchWithin": 0.5, "path": [[0, -6], [0, 0], [0, 5]]}})";
    return LevelWorld({ level });
}

std::string CueText(LevelWorld& game) { return game.Named("HintCueText").Get<Label>()->text; }
float DotAlpha(LevelWorld& game) { return game.Named("HintDot1").Get<SpriteRenderer>()->colour.a; }

void RunUntilSinceStart(LevelWorld& game, double seconds)
{
    ASSERT_TRUE(game.RunUntil([&] { return HintCue::Instance()->SinceStart() >= seconds; }));
}

TEST(HintCueTest, ATimedHintSaysWaitThenNowOverItsSpanThenTooLate)
{
    LevelWorld game = TimedHintLevel();
    game.Boot();
    // The manager exists only after the boot, and the level must find the flag set when it starts,
    // so this goes between the two calls.
    GameManager::Instance()->UseHint = true;
    game.Play(1);
    ASSERT_TRUE(game.Shown("HintPath"));
    ASSERT_TRUE(HintCue::Instance()->Started());
    EXPECT_TRUE(game.Shown("HintCueText"));
    EXPECT_EQ(CueText(game), "Wait...");
    // Taken while the cue still says to wait, this is the level that the alpha must exceed during
    // the span and return to exactly afterwards.
    float dimmed = DotAlpha(game);

    // The span is 2 ± 0.5 s, so 1.55 and 2.55 each lie 0.05 s past one of its edges.
    RunUntilSinceStart(game, 1.55);
    EXPECT_EQ(CueText(game), "Now!");
    EXPECT_GT(DotAlpha(game), dimmed) << "the path brightens while the launch wins";

    RunUntilSinceStart(game, 2.55);
    EXPECT_EQ(CueText(game), "Too late: restart");
    EXPECT_EQ(DotAlpha(game), dimmed);
}

TEST(HintCueTest, TheCueLeavesWithThePathAtTheLaunch)
{
    LevelWorld game = TimedHintLevel();
    game.Boot();
    GameManager::Instance()->UseHint = true;
    game.Play(1);
    RunUntilSinceStart(game, 2);
    game.Launch(90);
    ASSERT_TRUE(game.RunUntil([&] { return !game.Shown("HintPath"); }));
    // One more frame gives the cue time to notice that the path has gone.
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
