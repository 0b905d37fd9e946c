/*
 * Checks that the player's record and the offline leaderboard survive from one run to the next,
 * and what happens when the stored text can't be used. DataSaver reads a record on its first use
 * in a run and stores a fresh one if the key is missing. Stored data that doesn't read back is
 * first copied under a key ending in ".unreadable" and then replaced. Tests therefore plant a
 * value before the first call to DataSaver, and call Restart to make it read the store again.
 */
#include "core/DebugLog.h"
#include "core/Runtime.h"
#include "core/store/KeyValueStore.h"
#include "progress/DataSaver.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brimoza {
namespace {

// Compared as exact text, so the order of the keys and the absence of spaces are part of what is
// checked.
constexpr const char* FreshRecord = R"({"CB":0,"AR":false,"Hints":3,"LevelsProperty":[{"LN":1,"TS":0,"iC":false}],"Balls":[{"id":0}]})";

// Each test gets its own folder and a running game. The folder is declared first, so it is created
// before the runtime that uses it and removed after it.
struct DataSaverTest : ::testing::Test {
    testing::TempFolder folder;
    std::optional<Runtime> runtime { std::in_place, testing::ConfigFor(folder.Path()) };

    KeyValueStore& Store() { return runtime->Store(); }
    // A new run of the game on the same data folder.
    void Restart()
    {
        // The old runtime is closed before the new one opens the same store. References taken from
        // DataSaver before this call must not be used after it.
        runtime.reset();
        runtime.emplace(testing::ConfigFor(folder.Path()));
    }
};

TEST_F(DataSaverTest, AFreshPlayerGetsLevelOneAndBallZeroStoredAtOnce)
{
    // This first use is what creates and stores the record; nothing else in the test writes.
    PlayerData& record = DataSaver::PlayerData();
    EXPECT_EQ(Store().GetString("PlayerData"), FreshRecord);
    EXPECT_EQ(record.LevelsProperty.size(), 1u);
    const auto& lines = runtime->Log().Lines();
    auto level = std::find(lines.begin(), lines.end(), "add level level number 1");
    // The search must have succeeded before the line after it is read.
    ASSERT_NE(level, lines.end());
    EXPECT_EQ(*(level + 1), "add ball");
    EXPECT_TRUE(DataSaver::HasOldData());
}

TEST_F(DataSaverTest, StoredLevelsComeBackInOrderAndNewOnesAreAppendedLast)
{
    PlayerData& record = DataSaver::PlayerData();
    record.AddLevel(Level(2));
    record.AddLevel(Level(3));
    // The setter saves by itself, which is why the stars are still there after the restart with no
    // other write.
    record.LevelsProperty[0].TotalStars(3);
    Restart();
    PlayerData& again = DataSaver::PlayerData();
    ASSERT_EQ(again.LevelsProperty.size(), 3u);
    EXPECT_EQ(again.LevelsProperty[0].TS, 3);
    again.AddLevel(Level(4));
    EXPECT_EQ(again.LevelsProperty.back().LN, 4);
    // The closing bracket is part of the searched text, so it matches only if level 4 is the last
    // entry.
    EXPECT_NE(Store().GetString("PlayerData").find(R"({"LN":3,"TS":0,"iC":false},{"LN":4,"TS":0,"iC":false}])"), std::string::npos);
}

TEST_F(DataSaverTest, ReadingIgnoresUnknownKeysAndKeepsInitialValuesForMissingOnes)
{
    // Unknown keys stand both at the top and inside a ball, and Hints and the level's iC are
    // missing. None of this makes the record unreadable.
    Store().SetString("PlayerData", R"({"Balls":[{"id":2,"extra":1}],"Future":true,"LevelsProperty":[{"LN":7}]})");
    PlayerData& record = DataSaver::PlayerData();
    EXPECT_EQ(record.Hints, 3);
    EXPECT_EQ(record.Balls[0].id, 2);
    EXPECT_EQ(record.LevelsProperty[0].LN, 7);
    EXPECT_FALSE(record.LevelsProperty[0].iC);
}

TEST_F(DataSaverTest, RemoveBallChangesTheStoreOnlyWithTheNextWrite)
{
    PlayerData& record = DataSaver::PlayerData();
    record.AddBall(Ball(3));
    // Taken after ball 3 was stored, so an unchanged store still lists that ball.
    std::string before = Store().GetString("PlayerData");
    record.RemoveBall(record.Balls.back());
    EXPECT_EQ(Store().GetString("PlayerData"), before);
    // Ball 0 is already the current one, yet setting it writes the whole record, and the removal
    // goes out with it.
    record.CurrentBall(0);
    EXPECT_EQ(Store().GetString("PlayerData"), FreshRecord);
}

TEST_F(DataSaverTest, LeaderboardReadsBackAndAFreshOneIsStoredAtOnce)
{
    struct Case {
        const char* stored;
        const char* afterFirstUse;
        std::size_t scores;
    };
    // A missing key gets an empty board written at once. An empty object is a readable board with
    // no scores, so its text stays as it was.
    Case cases[] = {
        { nullptr, R"({"scores":[]})", 0 },
        { "{}", "{}", 0 },
        { R"({"scores":[{"PlayerName":"Guest","Level":5,"Time":83.25}]})", R"({"scores":[{"PlayerName":"Guest","Level":5,"Time":83.25}]})", 1 },
    };
    for (const Case& test : cases) {
        // A new run comes first so that the board is read from the value planted below, not kept
        // from the case before.
        Restart();
        Store().DeleteKey("OfflineLeaderboard");
        if (test.stored)
            Store().SetString("OfflineLeaderboard", test.stored);
        OfflineLeaderboard& board = DataSaver::OfflineLeaderboard();
        EXPECT_EQ(board.scores.size(), test.scores);
        EXPECT_EQ(Store().GetString("OfflineLeaderboard"), test.afterFirstUse);
    }
    // The board of the last case is still loaded here. Its time, 83.25, has an exact binary form,
    // so plain equality is enough.
    OfflineScore& score = DataSaver::OfflineLeaderboard().scores.at(0);
    EXPECT_EQ(score.PlayerName, "Guest");
    EXPECT_EQ(score.Level, 5);
    EXPECT_EQ(score.Time, 83.25f);
}

TEST_F(DataSaverTest, TimesRoundTripAtSinglePrecision)
{
    // Most of these have no exact decimal form, so the stored text needs enough digits to give
    // back the very same float.
    for (float time : { 0.1f, 83.25f, 1234.567f, 59.999f, 3.3333333f }) {
        Restart();
        DataSaver::OfflineLeaderboard().Scores({ OfflineScore("Guest", 3, time) });
        // Without this restart the comparison would see the value still in memory and not the one
        // read from the text.
        Restart();
        EXPECT_EQ(DataSaver::OfflineLeaderboard().scores.at(0).Time, time) << Store().GetString("OfflineLeaderboard");
    }
}

TEST_F(DataSaverTest, AnUnreadableRecordIsKeptUnderAKeyOfItsOwnBeforeAFreshOneReplacesIt)
{
    // These fail in different ways: text that isn't JSON, a wrong type, numbers too large for an
    // int, and values out of range. Levels run from 1 to 64, so 0 and 65 are both refused. The
    // last one is nested 100000 deep, so reading it must fail cleanly and not exhaust the stack.
    const std::string unreadable[] = { "not json", "[1,2]", R"({"CB":"zero"})", R"({"LevelsProperty":5})",
        R"({"LevelsProperty":[3]})", R"({"Hints":1e99})", R"({"Hints":99999999999})",
        R"({"LevelsProperty":[{"LN":1,"TS":2147483647}]})", R"({"LevelsProperty":[{"LN":1,"TS":-1}]})",
        R"({"LevelsProperty":[{"LN":0}]})", R"({"LevelsProperty":[{"LN":65}]})", R"({"Balls":[{"id":2147483647}]})",
        R"({"Balls":[{"id":-1}]})", R"({"Hints":-1})", R"({"Hints":3,"deep":)" + std::string(100000, '[') + std::string(100000, ']') + "}" };
    for (const std::string& text : unreadable) {
        Restart();
        // The copy kept in the previous round has to go, or this round's copy would get a numbered
        // key.
        Store().DeleteKey("PlayerData.unreadable");
        Store().SetString("PlayerData", text);
        // A record that can't be read doesn't count as old data, although its key exists. The
        // message is cut to 80 characters because one text is over 200000 long.
        EXPECT_FALSE(DataSaver::HasOldData()) << text.substr(0, 80);
        DataSaver::PlayerData();
        EXPECT_EQ(Store().GetString("PlayerData.unreadable"), text);
        EXPECT_EQ(Store().GetString("PlayerData"), FreshRecord);
        auto& lines = runtime->Log().Lines();
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("\"PlayerData.unreadable\"") != std::string::npos; }),
            lines.end());
    }
}

// Only a missing key is a first run: a number or an empty text where a record belongs is kept as it
// was stored, said in the log, and the run knows to tell the player.
TEST_F(DataSaverTest, ARecordOfTheWrongKindOrEmptyIsKeptAsItWasBeforeAFreshOneReplacesIt)
{
    struct Case {
        const char* key;
        void (*plant)(KeyValueStore& store, const char* key);
        const char* reason;
        bool (*kept)(KeyValueStore& store);
    };
    // Each case pairs a planted value with the reason expected in the log and a test of the kept
    // copy. The copy must keep its kind: the number 7 stays a number, and HasKey tells a kept
    // empty text from a missing key.
    const Case cases[] = {
        { "PlayerData", [](KeyValueStore& store, const char* key) { store.SetInt(key, 7); }, "it is the number 7, not text",
            [](KeyValueStore& store) { return store.HoldsInt("PlayerData.unreadable") && store.GetInt("PlayerData.unreadable") == 7; } },
        { "PlayerData", [](KeyValueStore& store, const char* key) { store.SetString(key, ""); }, "its text is empty",
            [](KeyValueStore& store) { return store.HasKey("PlayerData.unreadable") && !store.HoldsInt("PlayerData.unreadable"); } },
        { "OfflineLeaderboard", [](KeyValueStore& store, const char* key) { store.SetInt(key, -1); }, "it is the number -1, not text",
            [](KeyValueStore& store) { return store.GetInt("OfflineLeaderboard.unreadable") == -1; } },
    };
    for (const Case& test : cases) {
        Restart();
        // Emptying the store also removes copies kept by earlier cases, so the name without a
        // number is free again.
        for (const std::string& key : Store().Keys())
            Store().DeleteKey(key);
        test.plant(Store(), test.key);
        // Planting alone sets nothing aside; the flag changes only once the records are first
        // used.
        EXPECT_FALSE(DataSaver::SetAsideThisRun());
        DataSaver::PlayerData();
        DataSaver::OfflineLeaderboard();
        EXPECT_TRUE(DataSaver::SetAsideThisRun()) << test.reason;
        EXPECT_TRUE(runtime->Log().Contains(std::string("Stored ") + test.key + " does not read back (" + test.reason
            + "); kept it under \"" + test.key + ".unreadable\" and started afresh"));
        // The kept copy is checked from a new run, which proves that it reached the store. The
        // flag belongs to one run and starts out false again.
        Restart();
        EXPECT_TRUE(test.kept(Store())) << test.reason;
        EXPECT_EQ(Store().GetString("PlayerData"), FreshRecord);
        EXPECT_EQ(Store().GetString("OfflineLeaderboard"), R"({"scores":[]})");
        EXPECT_FALSE(DataSaver::SetAsideThisRun()) << "a new run has set nothing aside";
    }
}

TEST_F(DataSaverTest, ASecondUnreadableRecordDoesNotOverwriteTheFirstKeptOne)
{
    Store().SetString("PlayerData.unreadable", "older");
    Store().SetString("PlayerData", "{broken");
    DataSaver::PlayerData();
    EXPECT_EQ(Store().GetString("PlayerData.unreadable"), "older");
    // The first free name is used: with ".unreadable" taken, the new copy goes to ".unreadable.2"
    // and the older one stays as it was.
    EXPECT_EQ(Store().GetString("PlayerData.unreadable.2"), "{broken");
}

// Rows another tool or a damaged file can leave under the record's key, which read as no text at all.
TEST_F(DataSaverTest, ARecordWhoseBytesAreNotTextIsKeptByteForByteBeforeAFreshOneReplacesIt)
{
    struct Case {
        const char* values;   // the SQL values of int_value and text_value
        std::string bytes;    // what must be kept
    };
    // The rows are a text that breaks off inside a character, a blob, and a row with both number
    // and text filled in. The blob starts with a zero byte, so its expected string needs an
    // explicit length.
    const Case cases[] = {
        { "NULL, CAST(X'7B22C3' AS TEXT)", std::string("{\"\xC3") },
        { "NULL, X'00FF7B'", std::string("\0\xFF{", 3) },
        { "7, '{\"CB\":0}'", R"({"CB":0})" },
    };
    for (const Case& planted : cases) {
        // The game's runtime is closed while the row is planted through SQLite directly, because
        // the store's own setters could not write such rows.
        runtime.reset();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((folder.Path() / "prefs.sqlite").c_str(), &raw), SQLITE_OK);
        // Clearing the table first also drops the copy kept for the previous case.
        std::string sql = std::string("DELETE FROM prefs; INSERT INTO prefs VALUES('PlayerData', ") + planted.values + ")";
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        runtime.emplace(testing::ConfigFor(folder.Path()));

        DataSaver::PlayerData();
        EXPECT_EQ(Store().GetString("PlayerData"), FreshRecord) << planted.values;
        Restart();
        // Bytes that don't read as text come back through UnreadableBytes. Where it returns
        // nothing, the copy is ordinary text and GetString gives it.
        std::optional<std::string> kept = Store().UnreadableBytes("PlayerData.unreadable");
        if (!kept)
            kept = Store().GetString("PlayerData.unreadable");
        EXPECT_EQ(*kept, planted.bytes) << planted.values;
        EXPECT_EQ(Store().GetString("PlayerData"), FreshRecord) << planted.values;
    }
}

}
}
