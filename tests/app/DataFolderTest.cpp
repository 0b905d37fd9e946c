/*
 * Checks how the game finds, creates and guards its data folder. ResolveDataFolder picks the
 * default path from two environment values, DataFolderLock keeps a folder to one holder, and
 * OpenGameDataFolder creates a folder, locks it and reports trouble to a stream. A lock lasts as
 * long as the object that owns it, so the tests steer it through scopes, moves and resets. Two
 * tests fork, because the lock also has to work between processes and vanish with a killed one.
 */
#include "app/GameDataFolder.h"
#include "core/platform/DataFolder.h"
#include "support/ScratchFolder.h"
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace brimoza {
namespace {

TEST(DataFolderTest, FollowsTheXdgRulesForTheDefaultFolder)
{
    // A null pointer stands for a variable that is not set and "" for one that is set but empty;
    // both have to lead to the same fallback.
    struct Case {
        const char* xdgDataHome;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    // Only an absolute XDG path is used; an empty or relative one falls back to the home folder.
    // With neither usable there is no default at all, not a path relative to the current folder.
    const Case cases[] = {
        { "/xdg/data", "/home/ann", "/xdg/data/brimoza" },
        { nullptr, "/home/ann", "/home/ann/.local/share/brimoza" },
        { "", "/home/ann", "/home/ann/.local/share/brimoza" },
        { "relative/data", "/home/ann", "/home/ann/.local/share/brimoza" },
        { "/xdg/data", nullptr, "/xdg/data/brimoza" },
        { nullptr, nullptr, std::nullopt },
        { nullptr, "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDataFolder(c.xdgDataHome, c.home), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST(DataFolderTest, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    ScratchFolder folder;
    // Held in an optional so that the test can destroy this holder early with reset.
    std::optional<DataFolderLock> first(std::in_place, folder.Path());
    ASSERT_EQ(first->GetState(), DataFolderLock::State::Held) << first->Error();

    DataFolderLock second(folder.Path());
    EXPECT_EQ(second.GetState(), DataFolderLock::State::InUse);
    EXPECT_EQ(second.Error(), "another process holds " + folder.Path().string());

    DataFolderLock moved = std::move(*first);
    // Destroys the object that was moved from, which must not release the lock now owned by
    // `moved`.
    first.reset();
    EXPECT_EQ(DataFolderLock(folder.Path()).GetState(), DataFolderLock::State::InUse) << "the moved lock still holds";

    // Assigning over a holder has to let go of its folder. The new value failed to lock a missing
    // folder and holds nothing, so the next attempt succeeds.
    moved = DataFolderLock(folder.Path() / "elsewhere-that-does-not-exist");
    EXPECT_EQ(DataFolderLock(folder.Path()).GetState(), DataFolderLock::State::Held);
}

TEST(DataFolderTest, AnotherProcessIsRefusedWhileTheLockIsHeld)
{
    ScratchFolder folder;
    DataFolderLock held(folder.Path());
    ASSERT_EQ(held.GetState(), DataFolderLock::State::Held) << held.Error();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, as a failed expectation there would not reach the
    // parent's results. Leaving by _exit skips destructors, so the child's copies of `folder` and
    // `held` are not torn down.
    if (child == 0)
        _exit(DataFolderLock(folder.Path()).GetState() == DataFolderLock::State::InUse ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process got the lock";
}

TEST(DataFolderTest, AFolderThatCannotHoldTheLockIsNamed)
{
    ScratchFolder folder;
    std::ofstream(folder.Path() / "file") << "not a folder";
    DataFolderLock lock(folder.Path() / "file");
    EXPECT_EQ(lock.GetState(), DataFolderLock::State::Failed);
    EXPECT_NE(lock.Error().find("cannot open the folder " + (folder.Path() / "file").string()), std::string::npos)
        << lock.Error();
}

// Whatever is deleted from the folder while the game runs, a second copy stays out, and a copy
// killed without letting go never blocks the next start.
TEST(DataFolderTest, DeletingFilesInTheFolderDoesNotLetASecondCopyInAndAKilledHolderNeverBlocks)
{
    ScratchFolder folder;
    DataFolderLock held(folder.Path());
    ASSERT_EQ(held.GetState(), DataFolderLock::State::Held) << held.Error();
    // Makes sure there is something to delete, even if the lock keeps no file of its own in the
    // folder.
    std::ofstream(folder.Path() / "brimoza.lock") << "";
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        std::filesystem::remove_all(entry.path());
    EXPECT_EQ(DataFolderLock(folder.Path()).GetState(), DataFolderLock::State::InUse);

    // A fresh folder, because `held` still has the first one.
    ScratchFolder other;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock killedHolder(other.Path());
        // SIGKILL cannot be caught, so no destructor runs and only the system can free the lock.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(DataFolderLock(other.Path()).GetState(), DataFolderLock::State::Held);
}

TEST(GameDataFolderTest, CreatesTheFolderAndHoldsItsLock)
{
    ScratchFolder folder;
    std::ostringstream err;
    GameDataFolder opened = OpenGameDataFolder(folder.Path() / "a" / "b", err);
    EXPECT_EQ(opened.dataDir, folder.Path() / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a" / "b"));
    EXPECT_EQ(err.str(), "");

    std::ostringstream secondErr;
    // `opened` is still alive and keeps the lock, so this call has to be refused. Its own stream
    // keeps the two reports apart.
    GameDataFolder second = OpenGameDataFolder(folder.Path() / "a" / "b", secondErr);
    EXPECT_TRUE(second.inUse);
    EXPECT_EQ(secondErr.str(), "Brimoza is already running with the data folder " + (folder.Path() / "a" / "b").string() + "\n");
}

TEST(GameDataFolderTest, AnUnusableFolderPlaysOnMemoryAndSaysSo)
{
    ScratchFolder folder;
    std::ofstream(folder.Path() / "file") << "not a folder";
    std::ostringstream err;
    GameDataFolder opened = OpenGameDataFolder(folder.Path() / "file" / "data", err);
    // No folder together with inUse false means play goes on in memory; inUse true is the separate
    // case of another running copy.
    EXPECT_FALSE(opened.dataDir);
    EXPECT_FALSE(opened.inUse);
    EXPECT_NE(err.str().find("Cannot create the data folder " + (folder.Path() / "file" / "data").string()), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("playing without saving progress"), std::string::npos) << err.str();
}

}
}
