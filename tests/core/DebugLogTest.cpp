/*
 * Runs DebugLog with a limit of 200 bytes in a temporary folder, then reads the files back to see
 * how it rotated. The first test writes enough to rotate again and again and compares both files
 * with the lines kept in memory; the second blocks the old file's place with a folder and captures
 * stderr. Where the files are examined after a long run, the log is destroyed first, at the end of
 * its block.
 */
#include "core/DebugLog.h"
#include "support/TestWorld.h"
#include <fstream>
#include "support/FileLines.h"
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace brimoza {
namespace {

using testing::LinesOf;

TEST(DebugLogTest, TheFileIsRotatedAtItsLimitKeepingOneOldFileAndMemoryKeepsTheLatestLines)
{
    testing::TempFolder folder;
    std::filesystem::path file = folder.Path() / "debug.log";
    constexpr int Written = 3 * DebugLog::KeptLines;
    {
        DebugLog log(file, false, 200);
        // Starting at 1000 keeps the numbers four digits wide while Written is below 9000, so 20
        // lines fill the limit exactly.
        for (int i = 0; i < Written; ++i)
            log.Write("line " + std::to_string(1000 + i));   // 10 bytes a line with its newline
        ASSERT_GE(log.Lines().size(), DebugLog::KeptLines);
        EXPECT_LE(log.Lines().size(), 2 * DebugLog::KeptLines);
        EXPECT_EQ(log.Lines().back(), "line " + std::to_string(1000 + Written - 1));
        // Memory may hold up to twice KeptLines, so the oldest line sure to be there is counted
        // from the end.
        EXPECT_EQ(*(log.Lines().end() - DebugLog::KeptLines), "line " + std::to_string(1000 + Written - DebugLog::KeptLines));
    }
    std::vector<std::string> current = LinesOf(file);
    std::vector<std::string> old = LinesOf(folder.Path() / "debug.log.1");
    EXPECT_LE(std::filesystem::file_size(file), 200u);
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "debug.log.1"), 200u);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), "line " + std::to_string(1000 + Written - 1));
    // The old file must stop right where the current one begins: if the last line is 1999 and the
    // current file holds 5, the old one ends with 1994.
    EXPECT_EQ(old.back(), "line " + std::to_string(1000 + Written - 1 - static_cast<int>(current.size())));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "debug.log.2"));

    DebugLog reopened(file, false, 200);
    reopened.Write("after a restart");
    EXPECT_EQ(LinesOf(file).back(), "after a restart");
    EXPECT_LE(std::filesystem::file_size(file), 200u) << "a restart counts what the file already holds";
}

// A folder in the way of the old file must not let the log grow without end: it starts afresh all
// the same, says once that the older lines are lost, and leaves the folder as it was.
TEST(DebugLogTest, AFolderNamedLikeTheOldFileStillLetsTheLogStartAfreshAndSaysSoOnce)
{
    testing::TempFolder folder;
    std::filesystem::path file = folder.Path() / "debug.log";
    std::filesystem::create_directory(folder.Path() / "debug.log.1");
    std::ofstream(folder.Path() / "debug.log.1" / "notes.txt") << "mine\n";
    std::ostringstream said;
    std::streambuf* stderrBuffer = std::cerr.rdbuf(said.rdbuf());
    {
        DebugLog log(file, false, 200);
        // 1000 bytes against a limit of 200 outgrow the file several times, giving the message
        // several chances to repeat.
        for (int i = 0; i < 100; ++i)
            log.Write("line " + std::to_string(1000 + i));
    }
    // Put back before `said` is destroyed; std::cerr would otherwise keep writing to a buffer that
    // is gone.
    std::cerr.rdbuf(stderrBuffer);
    EXPECT_LE(std::filesystem::file_size(file), 200u);
    EXPECT_EQ(LinesOf(file).back(), "line 1099");
    EXPECT_EQ(LinesOf(folder.Path() / "debug.log.1" / "notes.txt"), std::vector<std::string> { "mine" });
    std::string message = said.str();
    EXPECT_NE(message.find("Cannot keep the older lines of " + file.string()), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

}
}
