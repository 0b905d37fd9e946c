// Progress on a disk the game cannot write (a read-only mount, a full disk) is still the player's:
// it is read and played on in memory, and `prefs get` reads it too.
#include "app/App.h"
#include "core/store/KeyValueStore.h"
#include "flow/GameManager.h"
#include "progress/DataSaver.h"
#include "support/GameWorld.h"
#include "support/ReadOnlyFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sstream>

namespace brimoza {
namespace {

void StoreTwelveLevelsWithThirtyStars(const std::filesystem::path& dataDir)
{
    Runtime seed(testing::ConfigFor(dataDir));
    seed.Store().SetInt(GameManager::ISTUTORIAL, 2);
    PlayerData& record = DataSaver::PlayerData();
    DataSaver::Batch oneWrite;
    for (int n = 2; n <= 12; ++n)
        record.AddLevel(Level(n));
    for (int n = 0; n < 10; ++n)
        record.LevelsProperty[n].TotalStars(3);
}

TEST(ReadOnlyDataTest, StoredProgressOnADiskThatCannotBeWrittenIsPlayedOnInMemory)
{
    testing::TempFolder data;
    testing::TempFolder scripts;
    data.Write("ads.json", testing::QuietAds);
    StoreTwelveLevelsWithThirtyStars(data.Path());
    scripts.Write("menu.scenario", "wait 3\nexpect scene 1\nexpect text TotalStars 30\n");
    testing::ReadOnlyFolder readOnly(data.Path());
    if (!readOnly.Works())
        GTEST_SKIP() << "this file system cannot make the folder read-only";

    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> play { "--headless", "--data-dir", data.Path().string(), "--script", (scripts.Path() / "menu.scenario").string() };
    EXPECT_EQ(RunBrimoza(play, out, err), 0) << out.str() << err.str();

    std::ostringstream value;
    EXPECT_EQ(RunBrimoza({ "prefs", "--data-dir", data.Path().string(), "get", "isTutorial" }, value, err), 0) << err.str();
    EXPECT_EQ(value.str(), "2\n");
}

// Every file of a folder with its size and a digest of its bytes.
std::map<std::string, std::pair<std::size_t, std::size_t>> FilesIn(const std::filesystem::path& folder)
{
    std::map<std::string, std::pair<std::size_t, std::size_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes { std::istreambuf_iterator<char>(in), {} };
        files[entry.path().filename().string()] = { bytes.size(), std::hash<std::string> {}(bytes) };
    }
    return files;
}

// Progress committed to the store's write-ahead log and not yet into the file, with no shared-memory
// file beside it: what a game killed mid-run leaves after a reboot, or a folder copied off a phone.
TEST(ReadOnlyDataTest, ProgressCommittedOnlyToTheLogIsReadWhereNothingMayBeWritten)
{
    testing::TempFolder data;
    testing::TempFolder scripts;
    data.Write("ads.json", testing::QuietAds);
    {
        Runtime seed(testing::ConfigFor(data.Path()));
        seed.Store().SetInt(GameManager::ISTUTORIAL, 2);
        DataSaver::PlayerData();
    }
    std::string thirtyStars = R"({"CB":0,"AR":false,"Hints":3,"LevelsProperty":[)";
    for (int n = 1; n <= 12; ++n)
        thirtyStars += (n > 1 ? "," : "") + std::string(R"({"LN":)") + std::to_string(n) + R"(,"TS":)" + (n <= 10 ? "3" : "0") + R"(,"iC":false})";
    thirtyStars += R"(],"Balls":[{"id":0}]})";
    const std::filesystem::path store = data.Path() / "prefs.sqlite";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &writer), SQLITE_OK);
    sqlite3_db_config(writer, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string update = "UPDATE prefs SET text_value = '" + thirtyStars + "' WHERE key = 'PlayerData'";
    EXPECT_EQ(sqlite3_exec(writer, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(writer);
    sqlite3_close(writer);
    std::filesystem::remove(store.string() + "-shm");
    ASSERT_GT(std::filesystem::file_size(store.string() + "-wal"), 0u);
    const auto before = FilesIn(data.Path());
    testing::TempFolder copied;   // the same files, for the game on a disk it cannot write
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
        std::filesystem::copy_file(entry.path(), copied.Path() / entry.path().filename());

    std::ostringstream value;
    std::ostringstream err;
    EXPECT_EQ(RunBrimoza({ "prefs", "--data-dir", data.Path().string(), "get", "PlayerData" }, value, err), 0) << err.str();
    EXPECT_EQ(value.str(), thirtyStars + "\n");
    EXPECT_EQ(FilesIn(data.Path()), before) << "looking leaves every file as it was, and makes none";

    scripts.Write("menu.scenario", "wait 3\nexpect scene 1\nexpect text TotalStars 30\n");
    testing::ReadOnlyFolder readOnly(copied.Path());
    if (!readOnly.Works())
        GTEST_SKIP() << "this file system cannot make the folder read-only";
    std::ostringstream out;
    std::vector<std::string> play { "--headless", "--data-dir", copied.Path().string(), "--script", (scripts.Path() / "menu.scenario").string() };
    EXPECT_EQ(RunBrimoza(play, out, err), 0) << out.str() << err.str();
}

}
}
