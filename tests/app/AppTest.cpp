/*
 * Hands argument lists to Brimoza and checks the exit code, standard output and standard error in
 * the Outcome that comes back. Code 0 stands for success, 2 for arguments or a script that cannot
 * be used, and 1 for a run that was understood but could not be carried out, such as a locked
 * folder or a key with nothing stored. Each test that touches the disk works in its own
 * ScratchFolder, and several then look at what the run left there, since a refused command must
 * leave no trace. State passes between calls in a test only through the data folder, so their
 * order matters.
 */
#include "app/App.h"
#include "core/platform/DataFolder.h"
#include "support/ScratchFolder.h"
#include <fstream>
#include "support/RunInProcess.h"
#include <gtest/gtest.h>
#include <sstream>

namespace brimoza {
namespace {

using testing::Brimoza;
using testing::Outcome;

TEST(AppTest, HelpGoesToStandardOutputAndBadArgumentsExitWithTwo)
{
    Outcome help = Brimoza({ "--help" });
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("brimoza --headless [--data-dir DIR] [--server URL] --script FILE"), std::string::npos) << help.out;

    Outcome unknown = Brimoza({ "--fly" });
    EXPECT_EQ(unknown.code, 2);
    // A refusal keeps standard output empty, so a caller that captures it never mistakes the usage
    // text for a result.
    EXPECT_EQ(unknown.out, "");
    EXPECT_TRUE(unknown.err.starts_with("brimoza: unknown option --fly\n")) << unknown.err;
    EXPECT_NE(unknown.err.find("Usage:"), std::string::npos) << unknown.err;
}

TEST(AppTest, AMalformedScenarioExitsWithTwoBeforeTheGameStarts)
{
    ScratchFolder folder;
    std::ofstream(folder.Path() / "bad.scenario") << "frames 1\ntap\nfly away\n";
    Outcome run = Brimoza({ "--headless", "--data-dir", (folder.Path() / "data").string(), "--script",
        (folder.Path() / "bad.scenario").string() });
    EXPECT_EQ(run.code, 2);
    std::string file = (folder.Path() / "bad.scenario").string();
    EXPECT_NE(run.err.find(file + ":2: missing NAME"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(file + ":3: unknown command \"fly\""), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data")) << "nothing may run before the script is checked";
}

TEST(AppTest, AScriptOfAMegabyteOfBadLinesShowsTheFirstFewAndCountsTheRest)
{
    ScratchFolder folder;
    std::string garbage;
    int lines = 0;
    // Adds lines until the text holds at least 1,048,556 bytes. The numbers reach five digits, so
    // a line is at most 15 bytes and the last one cannot carry the text past 1,048,576. Counting
    // from 0 leaves the number of lines written in `lines`.
    for (; garbage.size() < 1024 * 1024 - 20; ++lines)
        garbage += "fly away " + std::to_string(lines) + "\n";
    std::ofstream(folder.Path() / "bad.scenario") << garbage;
    Outcome run = Brimoza({ "--headless", "--data-dir", (folder.Path() / "data").string(), "--script",
        (folder.Path() / "bad.scenario").string() });
    EXPECT_EQ(run.code, 2);
    std::string file = (folder.Path() / "bad.scenario").string();
    // Twenty messages and one closing summary make 21 line ends, which is why the summary below
    // counts `lines - 20`.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 21) << run.err.substr(0, 2000);
    EXPECT_TRUE(run.err.starts_with(file + ":1: unknown command \"fly\" in \"fly away 0\"")) << run.err.substr(0, 400);
    EXPECT_TRUE(run.err.ends_with(file + ": and " + std::to_string(lines - 20) + " more malformed lines\n")) << run.err.substr(run.err.size() - 400);
}

TEST(AppTest, AScriptThatIsAFolderExitsWithTwo)
{
    ScratchFolder folder;
    Outcome run = Brimoza({ "--headless", "--data-dir", (folder.Path() / "data").string(), "--script", folder.Path().string() });
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "Cannot read the script " + folder.Path().string() + ": it is a folder, not a file\n");
}

TEST(AppTest, RefusesToRunOnADataFolderInUse)
{
    ScratchFolder folder;
    // Taken by the test itself to play the part of a running game. It has to stay alive across the
    // call below, because the folder is free again once the lock is destroyed.
    DataFolderLock running(folder.Path());
    ASSERT_EQ(running.GetState(), DataFolderLock::State::Held);
    std::ofstream(folder.Path() / "ok.scenario") << "frames 1\n";
    Outcome run = Brimoza({ "--headless", "--data-dir", folder.Path().string(), "--script",
        (folder.Path() / "ok.scenario").string() });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "Brimoza is already running with the data folder " + folder.Path().string() + "\n");
    // The refusal has to come before the store is opened, or a second copy could touch the data of
    // the first.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "prefs.sqlite"));
}

TEST(AppTest, PrefsSetGetDeleteAndPrintOnAFolder)
{
    ScratchFolder folder;
    const std::string dir = (folder.Path() / "data").string();
    EXPECT_EQ(Brimoza({ "prefs", "--data-dir", dir }).out, "{}\n") << "an unused folder has nothing stored";
    EXPECT_FALSE(std::filesystem::exists(dir)) << "looking must not create the store";

    // The option is given after the command here and before it in the next calls, as both orders
    // have to reach the same store.
    EXPECT_EQ(Brimoza({ "prefs", "set-int", "level", "7", "--data-dir", dir }).code, 0);
    EXPECT_EQ(Brimoza({ "--data-dir", dir, "prefs", "set-string", "language", "ru" }).code, 0);
    EXPECT_EQ(Brimoza({ "--data-dir", dir, "prefs", "set-string", "gone", "soon" }).code, 0);
    EXPECT_EQ(Brimoza({ "--data-dir", dir, "prefs", "delete", "gone" }).code, 0);

    Outcome level = Brimoza({ "prefs", "get", "level", "--data-dir", dir });
    EXPECT_EQ(level.code, 0);
    EXPECT_EQ(level.out, "7\n");
    EXPECT_EQ(Brimoza({ "prefs", "get", "language", "--data-dir", dir }).out, "ru\n");
    EXPECT_EQ(Brimoza({ "prefs", "--data-dir", dir }).out, R"({"language":"ru","level":7})"
                                                           "\n");

    // The deleted key also has to be missing for get, which reports it as a failure instead of
    // printing an empty line that could pass for a stored empty text.
    Outcome missing = Brimoza({ "prefs", "get", "gone", "--data-dir", dir });
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("Nothing is stored under \"gone\""), std::string::npos) << missing.err;
}

TEST(AppTest, PrefsChangesWaitForTheGameToQuitButReadsDoNot)
{
    ScratchFolder folder;
    const std::string dir = folder.Path().string();
    // Stored before the lock is taken, since the same command is refused afterwards.
    ASSERT_EQ(Brimoza({ "prefs", "set-int", "level", "3", "--data-dir", dir }).code, 0);
    DataFolderLock running(folder.Path());
    ASSERT_EQ(running.GetState(), DataFolderLock::State::Held);

    Outcome change = Brimoza({ "prefs", "set-int", "level", "9", "--data-dir", dir });
    EXPECT_EQ(change.code, 1);
    EXPECT_NE(change.err.find("Brimoza is already running with the data folder " + dir), std::string::npos) << change.err;
    Outcome read = Brimoza({ "prefs", "get", "level", "--data-dir", dir });
    EXPECT_EQ(read.code, 0);
    // Still 3 and not 9: the read works beside the holder, and the refused change wrote nothing.
    EXPECT_EQ(read.out, "3\n");
}

TEST(AppTest, PrefsOnAFolderThatCannotBeMadeFails)
{
    ScratchFolder folder;
    std::ofstream(folder.Path() / "file") << "not a folder";
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the test runs with.
    Outcome change = Brimoza({ "prefs", "set-int", "level", "1", "--data-dir", (folder.Path() / "file" / "data").string() });
    EXPECT_EQ(change.code, 1);
    EXPECT_NE(change.err.find("Cannot create the data folder " + (folder.Path() / "file" / "data").string()),
        std::string::npos)
        << change.err;
}

}
}
