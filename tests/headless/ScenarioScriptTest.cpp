/*
 * Checks how script text becomes a list of commands or a list of errors, without running any
 * command. Two tables drive most of it: good lines with the command each must give, and bad lines
 * with the fragments each error must hold. The other cases cover comments, blank lines and line
 * numbers, the cut made in a huge bad line, and loading from disk, where a file that cannot be
 * read comes back as an error held by the script.
 */
#include "headless/ScenarioScript.h"
#include "support/ScratchFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brimoza {
namespace {

// One line and the whole command it must parse to. Fields the command has no use for are compared
// too and must stay zero, false or empty, so an argument that lands in the wrong field is caught.
struct GoodLine {
    const char* line;
    ScenarioStep step;
    // Its meaning depends on the step: a count of frames for wait and frames, a scene's index for
    // load and expect scene, a level's number for level. Seconds are already turned into frames by
    // the parser.
    int number;
    Vec2 point;
    bool interstitial;
    // An object's name, a stored key or a file path. It may hold spaces when it is the last
    // argument ("tap Play Button"), but is a single word when a text follows it.
    const char* name;
    const char* text;
};

TEST(ScenarioScriptTest, ReadsEveryCommandWithItsArguments)
{
    // Waits are counted at 60 frames a second: 0.5 gives 30, 2 gives 120, and 0.01, only 0.6 of a
    // frame, gives 1. One space parts a name from its text and further ones belong to the text, so
    // "Title  two spaces" yields " two spaces". The last row shows that leading blanks, a trailing
    // comment and a carriage return are dropped. A scene may be -1, though frames and level refuse
    // negative numbers.
    const GoodLine cases[] = {
        { "wait 0.5", ScenarioStep::Wait, 30, {}, false, "", "" },
        { "wait 2", ScenarioStep::Wait, 120, {}, false, "", "" },
        { "wait 0.01", ScenarioStep::Wait, 1, {}, false, "", "" },
        { "frames 12", ScenarioStep::Frames, 12, {}, false, "", "" },
        { "tap Play Button", ScenarioStep::Tap, 0, {}, false, "Play Button", "" },
        { "press 10 20.5", ScenarioStep::Press, 0, { 10, 20.5f }, false, "", "" },
        { "move -5 7", ScenarioStep::Move, 0, { -5, 7 }, false, "", "" },
        { "release", ScenarioStep::Release, 0, {}, false, "", "" },
        { "cancel", ScenarioStep::Cancel, 0, {}, false, "", "" },
        { "load 5", ScenarioStep::Load, 5, {}, false, "", "" },
        { "load 6 interstitial", ScenarioStep::Load, 6, {}, true, "", "" },
        { "level 16", ScenarioStep::LoadLevel, 16, {}, false, "", "" },
        { "level 3 interstitial", ScenarioStep::LoadLevel, 3, {}, true, "", "" },
        { "widgets", ScenarioStep::Widgets, 0, {}, false, "", "" },
        { "where Play Button", ScenarioStep::Where, 0, {}, false, "Play Button", "" },
        { "where-hint", ScenarioStep::WhereHint, 0, {}, false, "", "" },
        { "screenshot shots/menu.png", ScenarioStep::Screenshot, 0, {}, false, "shots/menu.png", "" },
        { "expect scene -1", ScenarioStep::ExpectScene, -1, {}, false, "", "" },
        { "expect log Level 3 started", ScenarioStep::ExpectLog, 0, {}, false, "", "Level 3 started" },
        { "expect no-log Ad shown", ScenarioStep::ExpectNoLog, 0, {}, false, "", "Ad shown" },
        { "expect pref title Hello  world", ScenarioStep::ExpectPref, 0, {}, false, "title", "Hello  world" },
        { "expect shown Pause Panel", ScenarioStep::ExpectShown, 0, {}, false, "Pause Panel", "" },
        { "expect hidden Panel", ScenarioStep::ExpectHidden, 0, {}, false, "Panel", "" },
        { "expect text Title  two spaces", ScenarioStep::ExpectText, 0, {}, false, "Title", " two spaces" },
        { "expect text Title Привет", ScenarioStep::ExpectText, 0, {}, false, "Title", "Привет" },
        { "\t frames 1   # and a comment\r", ScenarioStep::Frames, 1, {}, false, "", "" },
    };
    for (const GoodLine& good : cases) {
        ScenarioScript script = ScenarioScript::Parse("good.scenario", good.line);
        ASSERT_TRUE(script.IsValid()) << good.line << ": " << script.Errors().front();
        // An assertion that ends the test, because front() below needs a command to be there.
        ASSERT_EQ(script.Commands().size(), 1u) << good.line;
        const ScenarioCommand& command = script.Commands().front();
        EXPECT_EQ(command.step, good.step) << good.line;
        EXPECT_EQ(command.number, good.number) << good.line;
        EXPECT_EQ(command.point, good.point) << good.line;
        EXPECT_EQ(command.interstitial, good.interstitial) << good.line;
        EXPECT_EQ(command.name, good.name) << good.line;
        EXPECT_EQ(command.text, good.text) << good.line;
    }
}

// One bad line and two fragments of its error: what is wrong, and the usage shown with it. For an
// unknown command the usage lists other commands, so those rows look for one of them, such as
// "wait SECONDS".
struct MalformedLine {
    const char* line;
    const char* problem;
    const char* usage;
};

TEST(ScenarioScriptTest, NamesTheProblemTheLineAndTheUsage)
{
    // An unknown word after expect is named together with it, as in "expect size", while expect
    // alone is itself unknown. "inf" is refused as a number of seconds, but 1e300 is a proper
    // number and gets a message of its own, as that many frames would fit no int. Where a number
    // is wrong the offending word is quoted, so the fragments include it.
    const MalformedLine cases[] = {
        { "jump 3", "unknown command \"jump\"", "expect text NAME TEXT" },
        { "expect size Go 3", "unknown command \"expect size\"", "wait SECONDS" },
        { "expect", "unknown command \"expect\"", "wait SECONDS" },
        { "wait", "missing SECONDS", "write: wait SECONDS" },
        { "wait soon", "\"soon\" is not a number of seconds", "write: wait SECONDS" },
        { "wait -1", "\"-1\" is not a number of seconds", "write: wait SECONDS" },
        { "wait inf", "\"inf\" is not a number of seconds", "write: wait SECONDS" },
        { "wait 1e300", "too long a wait", "write: wait SECONDS" },
        { "frames", "missing N", "write: frames N" },
        { "frames 1.5", "\"1.5\" is not a whole number", "write: frames N" },
        { "frames -2", "\"-2\" is not a whole number of 0 or more", "write: frames N" },
        { "frames 3 4", "unexpected \"4\" at the end", "write: frames N" },
        { "press 10", "missing Y", "write: press X Y" },
        { "move", "missing X", "write: move X Y" },
        { "press x 10", "\"x\" is not a number", "write: press X Y" },
        { "release now", "unexpected \"now\"", "write: release" },
        { "load", "missing INDEX", "write: load INDEX [interstitial]" },
        { "load two", "\"two\" is not a whole number", "write: load INDEX [interstitial]" },
        { "load 3 later", "expected \"interstitial\" or nothing after the index, not \"later\"", "write: load" },
        { "load 3 interstitial twice", "unexpected \"twice\"", "write: load" },
        { "level", "missing N", "write: level N [interstitial]" },
        { "level -2", "\"-2\" is not a whole number of 0 or more", "write: level N [interstitial]" },
        { "level 3 later", "expected \"interstitial\" or nothing after the level, not \"later\"", "write: level" },
        { "widgets all", "unexpected \"all\"", "write: widgets" },
        { "screenshot", "missing FILE.png", "write: screenshot FILE.png" },
        { "screenshot shot.jpg", "\"shot.jpg\" does not end in .png", "write: screenshot FILE.png" },
        { "tap", "missing NAME", "write: tap NAME" },
        { "expect scene", "missing N", "write: expect scene N" },
        { "expect scene one", "\"one\" is not a whole number", "write: expect scene N" },
        { "expect log", "missing TEXT", "write: expect log TEXT" },
        { "expect pref lang", "missing VALUE", "write: expect pref KEY VALUE" },
        { "expect pref", "missing KEY", "write: expect pref KEY VALUE" },
        { "expect shown", "missing NAME", "write: expect shown NAME" },
        { "expect text Title", "missing TEXT", "write: expect text NAME TEXT" },
        { "expect colour Go red", "\"red\" is not a whole number", "write: expect colour NAME R G B" },
        { "expect colour Go 1 2", "missing R G B", "write: expect colour NAME R G B" },
        { "expect colour Go 1 2 300", "300 is not a colour channel from 0 to 255", "write: expect colour NAME R G B" },
        { "expect interactable", "missing NAME", "write: expect interactable NAME" },
        { "expect not-interactable", "missing NAME", "write: expect not-interactable NAME" },
        { "set-pref isTutorial", "missing VALUE", "write: set-pref KEY VALUE" },
    };
    for (const MalformedLine& bad : cases) {
        ScenarioScript script = ScenarioScript::Parse("bad.scenario", std::string("frames 1\n") + bad.line);
        ASSERT_EQ(script.Errors().size(), 1u) << bad.line;
        const std::string& error = script.Errors().front();
        EXPECT_TRUE(error.starts_with("bad.scenario:2: ")) << error;
        EXPECT_NE(error.find(bad.problem), std::string::npos) << error;
        EXPECT_NE(error.find(bad.usage), std::string::npos) << error;
        // The line is quoted back whole; only very long ones are cut.
        EXPECT_NE(error.find(std::string("\"") + bad.line + "\""), std::string::npos) << error;
    }
}

TEST(ScenarioScriptTest, AHugeBadLineIsShownByItsFirstCharactersOnly)
{
    // One known command with a bad argument and one unknown command, so the cut is checked for
    // both kinds of error.
    for (std::string start : { "frames ", "fly " }) {
        // The closing x makes sure that the ten million digits are no whole number.
        std::string line = start + std::string(10'000'000, '7') + "x";
        ScenarioScript script = ScenarioScript::Parse("bad.scenario", line);
        ASSERT_EQ(script.Errors().size(), 1u);
        const std::string& error = script.Errors().front();
        // The quote keeps the first 200 characters and then "...". The limit on the whole error
        // also rules out a second, uncut copy, for example in the part that names the bad
        // argument.
        EXPECT_LT(error.size(), 2000u) << start;
        EXPECT_NE(error.find("\"" + line.substr(0, 200) + "...\""), std::string::npos) << error;
    }
}

TEST(ScenarioScriptTest, SkipsCommentsAndBlankLinesKeepingLineNumbers)
{
    ScenarioScript script = ScenarioScript::Parse("notes.scenario",
        "# keep-ads-defaults\r\n\r\n   \n  # indented comment\nframes 2 # two\r\n\ntap Go\n");
    ASSERT_TRUE(script.IsValid());
    ASSERT_EQ(script.Commands().size(), 2u);
    EXPECT_EQ(script.Commands()[0].line, 5);
    // The source kept for reports has lost its comment, the blank before it and the carriage
    // return.
    EXPECT_EQ(script.Commands()[0].source, "frames 2");
    EXPECT_EQ(script.Where(script.Commands()[1]), "notes.scenario:7");
    EXPECT_EQ(script.Commands()[1].name, "Go");
}

TEST(ScenarioScriptTest, ReportsEveryMalformedLine)
{
    ScenarioScript script = ScenarioScript::Parse("bad.scenario", "wait x\nframes 1\nfly\n");
    ASSERT_EQ(script.Errors().size(), 2u);
    EXPECT_TRUE(script.Errors()[0].starts_with("bad.scenario:1: ")) << script.Errors()[0];
    EXPECT_TRUE(script.Errors()[1].starts_with("bad.scenario:3: ")) << script.Errors()[1];
}

TEST(ScenarioScriptTest, LoadsAFileAndNamesAnUnreadableOne)
{
    ScratchFolder folder;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(folder.Path() / "menu.scenario") << "frames 3\nexpect scene 1\n";
    ScenarioScript loaded = ScenarioScript::Load(folder.Path() / "menu.scenario");
    ASSERT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded.Commands().size(), 2u);
    EXPECT_EQ(loaded.File(), (folder.Path() / "menu.scenario").string());

    ScenarioScript missing = ScenarioScript::Load(folder.Path() / "none.scenario");
    ASSERT_EQ(missing.Errors().size(), 1u);
    EXPECT_NE(missing.Errors()[0].find("Cannot read the script " + (folder.Path() / "none.scenario").string()),
        std::string::npos);
    // The reason is the system's own wording for a missing file, so only a part of it is matched.
    EXPECT_NE(missing.Errors()[0].find("No such file"), std::string::npos) << missing.Errors()[0];

    // Opening a named pipe for reading normally blocks until something opens it for writing, so a
    // loader that simply opened this path would hang the test.
    mkfifo((folder.Path() / "pipe.scenario").c_str(), 0600);
    std::ofstream(folder.Path() / "huge.scenario") << "frames 1\n";
    // 1024 * 1024 + 1 = 1,048,577 bytes, one more than 1024 KB. Resizing extends the file with
    // zero bytes, so nothing that large has to be written out.
    std::filesystem::resize_file(folder.Path() / "huge.scenario", 1024 * 1024 + 1);
    // Paths that exist but must be refused for what they are. /dev/zero never reaches an end, so
    // reading it whole would not finish.
    const std::pair<std::filesystem::path, std::string> unusable[] = {
        { folder.Path(), "it is a folder, not a file" },
        { folder.Path() / "pipe.scenario", "it is a named pipe, not a file" },
        { "/dev/zero", "it is a device, not a file" },
        { folder.Path() / "huge.scenario", "it is larger than 1024 KB" },
    };
    for (const auto& [file, reason] : unusable) {
        ScenarioScript script = ScenarioScript::Load(file);
        ASSERT_EQ(script.Errors().size(), 1u) << file;
        // Compared in full, so the error holds the path and the reason and no line number or
        // usage.
        EXPECT_EQ(script.Errors()[0], "Cannot read the script " + file.string() + ": " + reason);
    }
}

}
}
