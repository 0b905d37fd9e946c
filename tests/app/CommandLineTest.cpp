/*
 * Gives argument lists to ParseCommandLine and compares the options or the error text it returns.
 * An empty error means the line was accepted, so the tests of valid input check that before or
 * beside the options. Most cases sit in tables walked by one loop, with the arguments printed on
 * failure to tell which row broke. Nothing is started and no file is made, so the paths and
 * addresses are only text to the parser. A new option usually needs a row among the accepted lines
 * and others among the errors, for a missing value and for modes it does not go with.
 */
#include "app/CommandLine.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

using Mode = CommandLine::Mode;
using Action = PrefsRequest::Action;

TEST(CommandLineTest, ReadsEachWayOfStartingTheGame)
{
    struct Case {
        std::vector<std::string> arguments;
        Mode mode;
        // Empty when no --data-dir was given, which has to stay distinct from any folder the user
        // names.
        std::optional<std::filesystem::path> dataDir;
    };
    // The rows also fix that order does not matter: --data-dir may stand before or after prefs,
    // and --headless may follow its script. Help wins over the other checks, as --headless with
    // --help is accepted although --headless without a script is an error.
    const std::vector<Case> cases = {
        { {}, Mode::Play, std::nullopt },
        { { "--data-dir", "/d" }, Mode::Play, "/d" },
        { { "--headless", "--script", "s.scenario" }, Mode::Headless, std::nullopt },
        { { "--script", "s.scenario", "--data-dir", "/d", "--headless" }, Mode::Headless, "/d" },
        { { "prefs" }, Mode::Prefs, std::nullopt },
        { { "--data-dir", "/d", "prefs" }, Mode::Prefs, "/d" },
        { { "prefs", "get", "k", "--data-dir", "/d" }, Mode::Prefs, "/d" },
        { { "--headless", "--help" }, Mode::Help, std::nullopt },
        { { "-h" }, Mode::Help, std::nullopt },
    };
    for (const Case& c : cases) {
        ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.error, "") << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.options.mode, c.mode) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.options.dataDir, c.dataDir) << testing::PrintToString(c.arguments);
    }
    // The script and the server are checked apart from the table, since few rows would set them.
    // The server is accepted both for play in a window and for a headless run.
    EXPECT_EQ(ParseCommandLine({ "--headless", "--script", "s.scenario" }).options.script, "s.scenario");
    EXPECT_EQ(ParseCommandLine({ "--server", "http://127.0.0.1:8765" }).options.server, "http://127.0.0.1:8765");
    EXPECT_EQ(ParseCommandLine({ "--headless", "--script", "s", "--server", "http://h:1" }).options.server, "http://h:1");
}

TEST(CommandLineTest, ReadsThePrefsCommands)
{
    // Fields that a command does not use are expected at 0 or empty, so a row also shows that
    // nothing spills into them.
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::string key;
        int number;
        std::string text;
    };
    // The words after a prefs command are taken by position. That lets -12 be a number, "--not an
    // option" be a text and prefs be a key, though each looks like an option or a command.
    const std::vector<Case> cases = {
        { { "prefs" }, Action::Print, "", 0, "" },
        { { "prefs", "get", "level" }, Action::Get, "level", 0, "" },
        { { "prefs", "set-int", "level", "-12" }, Action::SetInt, "level", -12, "" },
        { { "prefs", "set-string", "name", "--not an option" }, Action::SetString, "name", 0, "--not an option" },
        { { "prefs", "delete", "prefs" }, Action::Delete, "prefs", 0, "" },
        { { "prefs", "set-aside" }, Action::SetAside, "", 0, "" },
        { { "prefs", "restore", "PlayerData.unreadable" }, Action::Restore, "PlayerData.unreadable", 0, "" },
    };
    for (const Case& c : cases) {
        ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        // Stops the test at the first refused row, because the options of a line that failed to
        // parse are not worth comparing.
        ASSERT_EQ(parsed.error, "") << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.options.prefs.action, c.action) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.options.prefs.key, c.key);
        EXPECT_EQ(parsed.options.prefs.number, c.number);
        EXPECT_EQ(parsed.options.prefs.text, c.text);
    }
}

TEST(CommandLineTest, ReadsTheSolveCommand)
{
    ParsedCommandLine plain = ParseCommandLine({ "solve" });
    ASSERT_EQ(plain.error, "");
    EXPECT_EQ(plain.options.mode, Mode::Solve);
    EXPECT_TRUE(plain.options.solve.levels.empty());
    EXPECT_FLOAT_EQ(plain.options.solve.step, 0.1f);
    // 0 stands for no --jobs given. It cannot be confused with a user's choice, since the parser
    // refuses --jobs 0 and takes 1 to 1024.
    EXPECT_EQ(plain.options.solve.jobs, 0);
    EXPECT_FALSE(plain.options.solve.json);

    // Levels and options are mixed on purpose: the levels have to be collected in the order given,
    // wherever options stand between them. They stay text, so "3" and a file path share one list.
    ParsedCommandLine full = ParseCommandLine({ "solve", "3", "--step", "0.5", "drafts/level.json", "--jobs", "2", "--json" });
    ASSERT_EQ(full.error, "");
    EXPECT_EQ(full.options.solve.levels, (std::vector<std::string> { "3", "drafts/level.json" }));
    EXPECT_FLOAT_EQ(full.options.solve.step, 0.5f);
    EXPECT_EQ(full.options.solve.jobs, 2);
    EXPECT_TRUE(full.options.solve.json);
}

TEST(CommandLineTest, ReplayTakesItsFileAndJson)
{
    ParsedCommandLine parsed = ParseCommandLine({ "replay", "run.json", "--json" });
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.mode, CommandLine::Mode::Replay);
    EXPECT_EQ(parsed.options.replayFile, "run.json");
    // For replay the flag is read from options.json, while solve has its own options.solve.json.
    // Code that handles one of the modes has to look at the right field.
    EXPECT_TRUE(parsed.options.json);
}

TEST(CommandLineTest, ExplainsWhatIsWrong)
{
    // Each row pairs arguments with the whole message, so a change of wording has to be made here
    // too. An empty value counts as missing, and a repeated option is refused instead of the last
    // one winning. Numbers have to be used up to their end, which rules out 3.5 and 1deg, and
    // 99999999999 is past the 32-bit limit of 2147483647. The byte E9 opens a three-byte UTF-8
    // sequence that never follows, and FF cannot occur in UTF-8 at all.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "--fly" }, "unknown option --fly" },
        { { "--data-dir" }, "--data-dir needs a value" },
        { { "--data-dir", "" }, "--data-dir needs a value" },
        { { "--data-dir", "/a", "--data-dir", "/b" }, "--data-dir is given twice" },
        { { "--headless" }, "--headless needs --script FILE" },
        { { "--script", "s.scenario" }, "--script needs --headless" },
        { { "play" }, "unexpected argument play" },
        { { "prefs", "--headless" }, "prefs does not go with --headless or --script" },
        { { "prefs", "show" }, "unknown prefs command show (get, set-int, set-string, delete, set-aside or restore)" },
        { { "prefs", "get" }, "prefs get needs KEY" },
        { { "prefs", "set-string", "name" }, "prefs set-string needs KEY and a value" },
        { { "prefs", "set-int", "level", "3.5" }, "prefs set-int needs a whole number that fits 32 bits, not 3.5" },
        { { "prefs", "set-int", "level", "99999999999" }, "prefs set-int needs a whole number that fits 32 bits, not 99999999999" },
        { { "prefs", "get", "a", "b" }, "unexpected argument b" },
        { { "prefs", "set-aside", "PlayerData" }, "unexpected argument PlayerData" },
        { { "prefs", "restore" }, "prefs restore needs KEY" },
        { { "solve", "--step", "0" }, "--step needs a number from 0.01 to 45, not 0" },
        { { "solve", "--step", "1deg" }, "--step needs a number from 0.01 to 45, not 1deg" },
        { { "solve", "--jobs", "0" }, "--jobs needs a number from 1 to 1024, not 0" },
        { { "solve", "--jobs" }, "--jobs needs a value" },
        { { "--json" }, "--step and --jobs go with solve, --json with solve or replay" },
        { { "check-levels", "--step", "1" }, "--step and --jobs go with solve, --json with solve or replay" },
        { { "solve", "--write-hints" }, "solve takes no other options than --step, --jobs and --json" },
        { { "replay" }, "replay needs FILE" },
        { { "replay", "a.json", "b.json" }, "unexpected argument b.json" },
        { { "replay", "a.json", "--step", "1" }, "replay takes no other option than --json" },
        { { "prefs", "set-string", "name", "caf\xE9" }, "prefs set-string needs TEXT in UTF-8; the text given has bytes that are not" },
        { { "prefs", "set-int", "\xFF", "1" }, "prefs set-int needs a KEY in UTF-8; the one given has bytes that are not" },
        { { "--server", "https://example.org" }, "--server \"https://example.org\" does not start with http://" },
        { { "--server", "http://:8765" }, "--server \"http://:8765\" names no host" },
        { { "--server", "http://h:1/v1" }, "--server \"http://h:1/v1\" has a path; give only http://HOST:PORT" },
        { { "--server", "http://h:1", "--server", "http://h:2" }, "--server is given twice" },
        { { "prefs", "--server", "http://h:1" }, "--server goes only with playing, in a window or --headless" },
    };
    // Compares for equality, not for a part of the text, so an extra word or a second complaint in
    // the message fails the row as well.
    for (const auto& [arguments, error] : cases)
        EXPECT_EQ(ParseCommandLine(arguments).error, error) << testing::PrintToString(arguments);
}

}
}
