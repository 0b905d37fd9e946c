/*
 * Checks that a parsed script, run against a live runtime, does what its lines say and reports
 * what went wrong. Most cases play text in a tiny hand-built scene, catch the runner's output in
 * two string streams, and compare the exit code, the streams, the frame counter and the stored
 * values. The level and hint cases run in a level world instead, since their commands need the
 * game manager and real levels. A run gives 0 when its commands hold and 1 when one fails, with
 * the report on the error stream.
 */
#include "core/DebugLog.h"
#include "core/Entity.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include "core/ui/Button.h"
#include "core/ui/Label.h"
#include "flow/GameManager.h"
#include "headless/ScenarioRunner.h"
#include "level/HintCue.h"
#include "support/LevelWorld.h"
#include "support/ScratchFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace brimoza {
namespace {

// The centre is in the same units as the pointer commands and the reports: Go, placed at (270,
// 480), is hit by "press 270 480".
Entity& Place(Runtime& runtime, const char* name, Entity& parent, Vec2 centre)
{
    Entity& entity = runtime.Create(name, &parent);
    entity.SetPosition({ centre.x, centre.y, 0 });
    return entity;
}

// A scene of its own, so the runner is checked without the game's content: a button that counts its
// taps in the store, a title, a button under a sheet and a hidden panel.
SceneDefinition TinyScene()
{
    return { "tiny", [](Runtime& runtime) {
                Entity& canvas = runtime.Create("Canvas");
                canvas.Add<Canvas>();
                Button& go = Place(runtime, "Go", canvas, { 270, 480 }).Add<Button>();
                // 200 by 80 around (270, 480) spans x 170 to 370 and y 440 to 520, so a pointer
                // moved to (10, 10) is well off the button.
                go.width = 200;
                go.height = 80;
                // A tap leaves two traces, a log line and a count, so the log and pref checks each
                // have something to read. The key does not exist before the first tap, which lets
                // a test tell "never tapped" by HasKey.
                go.WireFromScene([] {
                    World().Log().Write("Go tapped");
                    World().Store().SetInt("taps", World().Store().GetInt("taps") + 1);
                });
                Place(runtime, "Title", canvas, { 270, 100 }).Add<Label>().text = "Hello";
                Place(runtime, "Under", canvas, { 100, 800 }).Add<Button>();
                // Same centre as Under and created after it, so it is drawn on top and covers it;
                // a tap on Under has to fail because of this.
                Place(runtime, "Sheet", canvas, { 100, 800 }).Add<Image>();
                Entity& panel = Place(runtime, "Panel", canvas, { 270, 480 });
                // Only the parent is hidden. Inside is out of sight through it, which keeps the
                // reports "is hidden" and "is inside the hidden" apart.
                panel.Hide();
                Place(runtime, "Inside", panel, { 0, 0 }).Add<Button>();
                runtime.Log().Write("Tiny scene built");
            } };
}

// The tiny scene loaded in a runtime of its own, with the runner's output caught.
struct TinyWorld {
    TinyWorld()
    {
        // The list must be in place before scene 0 can be loaded from it.
        runtime.SetBuildList({ TinyScene() });
        runtime.LoadScene(0);
    }

    // Returns the runner's exit code. Each call makes a new runner, but the runtime and both
    // streams carry on, so frames, taps and output add up over the calls of one test.
    int Play(const std::string& text)
    {
        ScenarioScript script = ScenarioScript::Parse("tiny.scenario", text);
        // The streamed message is evaluated only when the check fails, so front() is not reached
        // with an empty error list.
        EXPECT_TRUE(script.IsValid()) << script.Errors().front();
        return ScenarioRunner(runtime, out, err).Run(script);
    }

    Runtime runtime { RuntimeConfig {} };
    std::ostringstream out;
    std::ostringstream err;
};

// With TinyWorld apart from the fixture, the failure table can build a fresh world for each row.
class ScenarioRunnerTest : public ::testing::Test, public TinyWorld { };

TEST_F(ScenarioRunnerTest, PassingScriptExitsZeroAndTapsThroughTheEventSystem)
{
    EXPECT_EQ(Play("expect scene 0\n"
                   "expect text Title Hello\n"
                   "expect shown Go\n"
                   "expect hidden Inside\n"
                   "expect no-log Go tapped\n"
                   "tap Go\n"
                   "expect log Go tapped\n"
                   "tap Go\n"
                   "expect pref taps 2\n"),
        0)
        << err.str();
    EXPECT_EQ(err.str(), "");
    // The expect lines run no frames, so two taps of two frames each make 4.
    EXPECT_EQ(runtime.clock.frame, 4u) << "each tap presses for a frame and releases for a frame";
}

TEST_F(ScenarioRunnerTest, PointerCommandsTakeEffectAtTheNextFrame)
{
    // Press and release are both given before any frame runs. The log is still without a tap after
    // the release, and the single frame that follows delivers both and completes the tap.
    EXPECT_EQ(Play("press 270 480\n"
                   "release\n"
                   "expect no-log Go tapped\n"
                   "frames 1\n"
                   "expect log Go tapped\n"),
        0)
        << err.str();
    EXPECT_EQ(runtime.Store().GetInt("taps"), 1);
}

TEST_F(ScenarioRunnerTest, MovingOffTheButtonBeforeReleaseDoesNotTap)
{
    // The first frame delivers the press to the button. The release then happens at (10, 10),
    // outside it, so no tap is counted and the key is never created.
    EXPECT_EQ(Play("press 270 480\n"
                   "frames 1\n"
                   "move 10 10\n"
                   "release\n"
                   "frames 1\n"),
        0)
        << err.str();
    EXPECT_FALSE(runtime.Store().HasKey("taps"));
}

TEST_F(ScenarioRunnerTest, WaitRunsOneFrameForEverySixtiethOfASecond)
{
    // 0.5 s is 0.5 * 60 = 30 frames; 0.01 s is 0.6 of a frame and still runs a whole one.
    const std::pair<const char*, std::uint64_t> cases[] = { { "wait 0.5", 30 }, { "wait 0.01", 1 }, { "frames 7", 7 },
        { "frames 0", 0 } };
    for (const auto& [line, frames] : cases) {
        std::uint64_t before = runtime.clock.frame;
        ASSERT_EQ(Play(line), 0) << line;
        EXPECT_EQ(runtime.clock.frame - before, frames) << line;
    }
    // The four rows share one runtime: 30 + 1 + 7 + 0 = 38 frames of 1/60 s.
    EXPECT_NEAR(runtime.clock.realTime, 38.0 / 60, 1e-9);
}

TEST_F(ScenarioRunnerTest, WidgetsPrintsTheShownWidgetsInDrawOrder)
{
    ASSERT_EQ(Play("widgets\n"), 0);
    // Inside is missing because its parent is hidden; Canvas and Panel are missing because they
    // carry no widget.
    EXPECT_EQ(out.str(), "Go\nTitle\nUnder\nSheet\n");
}

TEST_F(ScenarioRunnerTest, WherePrintsThePointATapPressesAndRunsNoFrame)
{
    ASSERT_EQ(Play("where Go\n"), 0) << err.str();
    EXPECT_EQ(out.str(), "Go 270 480\n");
    EXPECT_EQ(runtime.clock.frame, 0u);
}

// One row of the failure table. Both expected strings are matched as fragments of the report, so a
// row may give just the start of a line.
struct Failure {
    const char* script;
    const char* failedLine;   // how the report names the failed command
    const char* found;
};

TEST(ScenarioRunnerFailureTest, NamesTheLineAndWhatWasFound)
{
    const Failure cases[] = {
        { "frames 1\nexpect scene 3", "tiny.scenario:2: failed: expect scene 3", "the current scene is 0" },
        { "expect text Title Goodbye", "tiny.scenario:1: failed: expect text Title Goodbye", "\"Title\" shows \"Hello\"" },
        { "expect text Go Hello", "tiny.scenario:1: failed", "\"Go\" has no Label" },
        { "expect text Nobody Hello", "tiny.scenario:1: failed", "no object is named \"Nobody\"" },
        { "expect log Go tapped", "tiny.scenario:1: failed", "no log line is exactly \"Go tapped\"" },
        { "tap Go\nexpect no-log Go tapped", "tiny.scenario:2: failed", "log line 2 is exactly \"Go tapped\"" },
        { "expect pref taps 1", "tiny.scenario:1: failed", "nothing is stored under \"taps\"" },
        { "tap Go\nexpect pref taps 2", "tiny.scenario:2: failed", "\"taps\" holds the number 1" },
        { "expect shown Inside", "tiny.scenario:1: failed", "\"Inside\" is inside the hidden \"Panel\"" },
        { "expect shown Panel", "tiny.scenario:1: failed", "\"Panel\" is hidden" },
        { "expect hidden Go", "tiny.scenario:1: failed", "\"Go\" is shown" },
        { "expect hidden Nobody", "tiny.scenario:1: failed", "no object is named \"Nobody\" (hidden needs the object to exist)" },
        { "tap Nobody", "tiny.scenario:1: failed", "no shown widget is named \"Nobody\"; the shown widgets are: Go, Title, Under, Sheet" },
        { "tap Inside", "tiny.scenario:1: failed", "no shown widget is named \"Inside\"" },
        { "tap Under", "tiny.scenario:1: failed", "\"Under\" is covered at its centre (100, 800) by \"Sheet\"" },
        { "tap Title", "tiny.scenario:1: failed", "\"Title\" does not take the pointer at its centre (270, 100)" },
        { "where Under", "tiny.scenario:1: failed", "\"Under\" is covered at its centre (100, 800) by \"Sheet\"" },
        { "where-hint", "tiny.scenario:1: failed", "scene 0 is not a level" },
        { "load 0", "tiny.scenario:1: failed: load 0", "there is no GameManager to load scenes with" },
        { "level 1", "tiny.scenario:1: failed: level 1", "this build has no levels" },
    };
    for (const Failure& failure : cases) {
        // A tap leaves a count and a log line behind, so rows sharing a world would change each
        // other's findings: "expect pref taps 1" relies on nothing being stored yet.
        TinyWorld world;
        EXPECT_EQ(world.Play(failure.script), 1) << failure.script;
        std::string report = world.err.str();
        EXPECT_NE(report.find(failure.failedLine), std::string::npos) << report;
        EXPECT_NE(report.find(failure.found), std::string::npos) << report;
        // Matches only the heading and the first log line, so it also holds for the rows where a
        // tap has added a second one.
        EXPECT_NE(report.find("the last log lines (scene 0):\n    Tiny scene built\n"), std::string::npos) << report;
    }
}

TEST_F(ScenarioRunnerTest, ScreenshotWritesAPngOrSaysWhyNot)
{
    ScratchFolder folder;
    const std::filesystem::path shot = folder.Path() / "tiny.png";
    ASSERT_EQ(Play("screenshot " + shot.string()), 0) << err.str();
    std::ifstream png(shot, std::ios::binary);
    // Filled with zeros, so a missing or short file leaves bytes that cannot match the signature.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    // Every PNG file begins with these eight bytes. The escape \x89 stops before the P because P
    // is not a hex digit.
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");

    // The folder "missing" is never created, so the save has to fail; the report quotes the whole
    // path and puts the reason after the colon.
    EXPECT_EQ(Play("screenshot " + (folder.Path() / "missing" / "tiny.png").string()), 1);
    EXPECT_NE(err.str().find("cannot save the screenshot \"" + (folder.Path() / "missing" / "tiny.png").string() + "\": "),
        std::string::npos)
        << err.str();
}

TEST_F(ScenarioRunnerTest, StopsAtTheFirstFailure)
{
    EXPECT_EQ(Play("expect scene 2\ntap Go\n"), 1);
    EXPECT_FALSE(runtime.Store().HasKey("taps"));
    EXPECT_EQ(runtime.clock.frame, 0u);
}

// `level N` takes a level's number where `load` takes a scene's index: level N is scene N + 1, and
// only odd-numbered levels from 3 on may come after an interstitial.
TEST(ScenarioRunnerLevelTest, PlaysTheLevelOfThatNumberAndRefusesOneTheBuildHasNot)
{
    // Three levels make 1 to 3 the valid numbers, with 0 and 4 the nearest ones outside.
    testing::LevelWorld game({ testing::LevelWith(""), testing::LevelWith(""), testing::LevelWith("") });
    game.Boot();
    std::ostringstream out, err;
    auto play = [&](const char* text) { return ScenarioRunner(*game.runtime, out, err).Run(ScenarioScript::Parse("level.scenario", text)); };

    ASSERT_EQ(play("level 2 interstitial\n"), 0) << err.str();
    // The interstitial was asked for, but 2 is even, so the flag stays false; the same request for
    // level 3 below sets it.
    EXPECT_FALSE(GameManager::Instance()->ShowInterstitial);
    // Level 2 is scene 3, while the event checked next carries the level's own number.
    ASSERT_TRUE(game.RunUntil([&] { return game.SceneChangeDone(3); }));
    EXPECT_TRUE(game.Sent("Level_Start", 2));

    for (const char* missing : { "level 4", "level 0" }) {
        // The stream is shared by all the calls of play, so the last report is cleared or it could
        // satisfy the check for this one.
        err.str("");
        EXPECT_EQ(play(missing), 1) << missing;
        EXPECT_NE(err.str().find("is not in this build, which has levels 1 to 3"), std::string::npos) << err.str();
    }

    ASSERT_EQ(play("level 3 interstitial\n"), 0) << err.str();
    EXPECT_TRUE(GameManager::Instance()->ShowInterstitial);
}

// The file's span, 0.1 to 0.5 s, passes under the overlay; the wall beside the way comes round every
// 2 s, so the first span the cue shows is 2.1 to 2.5 s, and that is where launch-hint lets go.
TEST(ScenarioRunnerHintTest, LaunchHintLetsGoInTheFirstSpanTheCueShows)
{
    // The wall goes from (3, 0) to (3, 1) and back at speed 1, which takes 2 s. launchAt 0.3 with
    // 0.2 on either side gives the span 0.1 to 0.5 s, and one round later 2.1 to 2.5 s.
    testing::LevelWorld game({ R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 0},
        "walls": [{"at": [3, 0], "size": [0.5, 0.5], "mover": {"a": [3, 0], "b": [3, 1], "speed": 1}}],
        "hint": {"degrees": 90, "launchAt": 0.3, "launchWithin": 0.2}})" });
    game.Boot();
    GameManager::Instance()->UseHint = true;
    GameManager::Instance()->LoadScene(2, false);
    // The cue's instance can be null while the scene is still changing, so it is tested before
    // Started is asked.
    ASSERT_TRUE(game.RunUntil([] { return HintCue::Instance() && HintCue::Instance()->Started(); }));
    std::ostringstream out, err;
    ScenarioScript script = ScenarioScript::Parse("hint.scenario", "launch-hint\n");
    ASSERT_EQ(ScenarioRunner(*game.runtime, out, err).Run(script), 0) << err.str();
    double launched = HintCue::Instance()->SinceStart();
    EXPECT_GE(launched, 2.1);
    EXPECT_LE(launched, 2.5);
    EXPECT_EQ(game.Named("HintCueText").Get<Label>()->text, "Now!");
    // Letting go must be a real launch, so the level runs on until it reports a win for level 1.
    EXPECT_TRUE(game.RunUntil([&] { return game.Sent("Level_Win", 1); }));
}

}
}
