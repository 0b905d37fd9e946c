// A store the game cannot use as it stands: damaged, not the game's, or a link that leads nowhere.
// Nothing the player had is lost or overwritten, the player is told, and `prefs` says the same.
#include "app/App.h"
#include "core/store/KeyValueStore.h"
#include "support/GameWorld.h"
#include <fstream>
#include "support/RunInProcess.h"
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

namespace brimoza {
namespace {

namespace fs = std::filesystem;

using testing::Brimoza;
using testing::Outcome;

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// What SQLite's quick check says of a file, and how many rows its table gives, read without changing it.
std::pair<std::string, int> Inspect(const fs::path& file)
{
    sqlite3* db = nullptr;
    std::string uri = "file:" + file.string() + "?immutable=1";
    sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::string check;
    int rows = -1;
    sqlite3_exec(
        db, "PRAGMA quick_check", [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &check, nullptr);
    sqlite3_exec(
        db, "SELECT count(*) FROM prefs", [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::stoi(values[0]);
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    return { check, rows };
}

constexpr const char* LevelOneWon = R"({"CB":0,"AR":false,"Hints":3,"LevelsProperty":[{"LN":1,"TS":3,"iC":true},{"LN":2,"TS":0,"iC":false}],"Balls":[{"id":0}]})";
constexpr const char* LevelTwoWon = R"({"CB":0,"AR":false,"Hints":3,"LevelsProperty":[{"LN":1,"TS":3,"iC":true},{"LN":2,"TS":3,"iC":true},{"LN":3,"TS":0,"iC":false}],"Balls":[{"id":0}]})";
constexpr const char* OneRun = R"({"scores":[{"PlayerName":"Guest","Level":4,"Time":61.5}]})";

struct StoreRecoveryTest : ::testing::Test {
    testing::TempFolder data;
    testing::TempFolder scripts;
    fs::path store = data.Path() / "prefs.sqlite";

    StoreRecoveryTest() { data.Write("ads.json", testing::QuietAds); }

    // Everything but the advert settings, as before a first run.
    void ClearData()
    {
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(data.Path()))
            if (entry.path().filename() != "ads.json")
                left.push_back(entry.path());
        for (const fs::path& path : left)
            fs::remove(path);
    }

    // Six rows, laid out as the game leaves them: the table on page 2, its key's index on page 3.
    void StoreAPlayersProgress()
    {
        KeyValueStore seed(store, {});
        seed.SetString("PlayerData", LevelOneWon);
        seed.SetString("OfflineLeaderboard", OneRun);
        seed.SetInt("isTutorial", 2);
        seed.SetInt("language", 0);
        seed.SetInt("sound", 0);
        seed.SetInt("music", 1);
    }

    Outcome Play(const std::string& script)
    {
        scripts.Write("play.scenario", script);
        return Brimoza({ "--headless", "--data-dir", data.Path().string(), "--script", (scripts.Path() / "play.scenario").string() });
    }
    Outcome Prefs(std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), { "prefs", "--data-dir", data.Path().string() });
        return Brimoza(arguments);
    }
};

// Bits flipped in the file's structure, each leaving every row readable while SQLite's check fails;
// written into, such a file loses rows and then cannot be opened at all.
struct Damage {
    const char* name;
    std::vector<std::pair<int, int>> flips;   // byte offset, bit
};

TEST_F(StoreRecoveryTest, ADamagedStoreIsSetAsideAsItWasAndPlayGoesOnInAFreshOneWithEveryRowThatReads)
{
    const Damage cases[] = {
        { "the list of free pages points at the table", { { 35, 1 } } },
        { "three of the key index's cells point off its page", { { 8206, 7 }, { 8208, 7 }, { 8210, 6 } } },
        { "the table page's free space is miscounted", { { 4098, 3 } } },
    };
    const std::string told = "Your saved progress was damaged. Everything that could still be read was kept, and the "
                             "damaged file was set aside as: prefs.sqlite.damaged";
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        ClearData();
        StoreAPlayersProgress();
        std::string damaged = Bytes(store);
        for (auto [offset, bit] : damage.flips)
            damaged[offset] = static_cast<char>(damaged[offset] ^ (1 << bit));
        std::ofstream(store, std::ios::binary | std::ios::trunc) << damaged;
        ASSERT_NE(Inspect(store).first, "ok");
        ASSERT_EQ(Inspect(store).second, 6);

        Outcome played = Play("wait 3\nexpect scene 1\nexpect text InformationText " + told
            + "\ntap InformationClose\nload 3\nwait 2.5\nexpect scene 3\nlaunch-hint\nwait 6\nexpect pref PlayerData "
            + LevelTwoWon + "\n");
        EXPECT_EQ(played.code, 0) << played.out << played.err;
        EXPECT_NE(Bytes(data.Path() / "debug.log").find("Store: " + store.string() + " was damaged ("), std::string::npos);

        EXPECT_EQ(Bytes(data.Path() / "prefs.sqlite.damaged"), damaged) << "the damaged file, byte for byte";
        EXPECT_EQ(Inspect(store), std::make_pair(std::string("ok"), 8)) << "and the win's emoji turn and winning shot";
        Outcome stored = Prefs();
        EXPECT_EQ(stored.code, 0) << stored.err;
        nlohmann::json rows = nlohmann::json::parse(stored.out);
        EXPECT_EQ(rows.value("PlayerData", ""), LevelTwoWon);
        EXPECT_EQ(rows.value("OfflineLeaderboard", ""), OneRun);
        EXPECT_EQ(rows.value("sound", -1), 0);
        EXPECT_EQ(rows.value("isTutorial", -1), 2);
        EXPECT_EQ(Prefs({ "set-aside" }).out, (data.Path() / "prefs.sqlite.damaged").string() + ": a damaged store, as it was found\n");
    }
}

// A record that does not read back is kept aside, the player is told once, and `prefs` lists what was
// kept and puts it back, keeping aside in its turn what it replaces.
TEST_F(StoreRecoveryTest, AnUnreadableRecordIsToldOnScreenListedByPrefsAndCanBeRestored)
{
    const std::string garbage = "{\"CB\":0,\"Hints\":\"three\"";
    ASSERT_EQ(Prefs({ "set-string", "PlayerData", garbage }).code, 0);
    ASSERT_EQ(Prefs({ "set-int", "isTutorial", "2" }).code, 0);
    Outcome played = Play("wait 3\nexpect scene 1\nexpect text TotalStars 0\nexpect text InformationText Some of your saved progress "
                          "could not be read, so it started afresh. What was stored has been kept aside and can be restored.\n");
    EXPECT_EQ(played.code, 0) << played.out << played.err;
    EXPECT_EQ(Prefs({ "set-aside" }).out, "PlayerData.unreadable: what PlayerData held, " + std::to_string(garbage.size()) + " bytes (brimoza prefs restore PlayerData.unreadable)\n");

    Outcome restored = Prefs({ "restore", "PlayerData.unreadable" });
    EXPECT_EQ(restored.code, 0) << restored.err;
    EXPECT_EQ(restored.out, "Restored PlayerData from PlayerData.unreadable; what it held is now under PlayerData.unreadable.2\n");
    EXPECT_EQ(Prefs({ "get", "PlayerData" }).out, garbage + "\n");
    EXPECT_EQ(Prefs({ "get", "PlayerData.unreadable.2" }).out, std::string(R"({"CB":0,"AR":false,"Hints":3,"LevelsProperty":[{"LN":1,"TS":0,"iC":false}],"Balls":[{"id":0}]})") + "\n");
    EXPECT_EQ(Prefs({ "get", "PlayerData.unreadable" }).code, 1);
    Outcome notKept = Prefs({ "restore", "PlayerData" });
    EXPECT_EQ(notKept.code, 1);
    EXPECT_EQ(notKept.err, "Nothing is set aside under \"PlayerData\" (brimoza prefs set-aside lists what is)\n");
}

// Files the store must not take for its own. The game plays on in memory and says on screen that
// the progress could not be read; `prefs` gives the same reason and fails.
struct NotOurs {
    const char* name;
    void (*make)(const fs::path& store);
    const char* said;
};

TEST_F(StoreRecoveryTest, AFileThatIsNotTheGamesStoreIsLeftAsItIsAndBothTheGameAndPrefsSaySo)
{
    const NotOurs cases[] = {
        { "a link to itself", [](const fs::path& store) { fs::create_symlink(store.filename(), store); },
            "it is a symbolic link that leads round in a loop" },
        { "a link to a file that is not there", [](const fs::path& store) { fs::create_symlink(store.parent_path() / "gone" / "prefs.sqlite", store); },
            "which cannot be reached (No such file or directory)" },
        { "another program's database",
            [](const fs::path& store) {
                sqlite3* db = nullptr;
                sqlite3_open(store.c_str(), &db);
                sqlite3_exec(db, "CREATE TABLE bookmarks(url TEXT); INSERT INTO bookmarks VALUES('https://example.org')", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            },
            "is not Brimoza's store (it holds \"bookmarks\"); leaving it as it is" },
    };
    for (const NotOurs& file : cases) {
        SCOPED_TRACE(file.name);
        ClearData();
        file.make(store);
        const std::string before = Bytes(store);

        Outcome played = Play("wait 3\nexpect scene 1\nexpect text InformationText Your saved progress could not be read. You can "
                              "play on, but nothing will be saved.\n");
        EXPECT_EQ(played.code, 0) << played.out << played.err;
        Outcome printed = Prefs();
        Outcome got = Prefs({ "get", "sound" });
        Outcome set = Prefs({ "set-int", "sound", "0" });
        EXPECT_NE(Bytes(data.Path() / "debug.log").find(file.said), std::string::npos);
        for (const Outcome* run : { &printed, &got, &set })
            EXPECT_NE(run->err.find(file.said), std::string::npos) << run->err;
        for (const Outcome* run : { &printed, &got, &set })
            EXPECT_EQ(run->code, 1);
        EXPECT_EQ(printed.out, "");
        EXPECT_EQ(Bytes(store), before);
        EXPECT_FALSE(fs::exists(store.string() + "-wal"));
        EXPECT_FALSE(fs::exists(store.string() + "-shm"));
    }
}

}
}
