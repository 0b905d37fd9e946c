#include "TestDatabases.h"
#include <tuple>

namespace brimoza::server::testing {
namespace {

class ADatabase : public EitherStore { };

StoredPlayer Player(const std::string& id) { return { id, "5a17", "4a54", std::nullopt }; }

TEST_P(ADatabase, KeepsPlayersAcrossARestart)
{
    Fresh().Open()->AddPlayer(Player("aa"));
    std::unique_ptr<Database> reopened = Fresh().Open();
    std::optional<StoredPlayer> found = reopened->FindPlayer("aa");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->salt, "5a17");
    EXPECT_EQ(found->secretHash, "4a54");
    EXPECT_FALSE(found->name);
    EXPECT_FALSE(reopened->FindPlayer("bb"));
}

TEST_P(ADatabase, GivesANameToOnePlayerOnly)
{
    std::unique_ptr<Database> database = Fresh().Open();
    database->AddPlayer(Player("aa"));
    database->AddPlayer(Player("bb"));
    EXPECT_TRUE(database->SetName("aa", "Ann", "ann"));
    EXPECT_FALSE(database->SetName("bb", "ANN", "ann"));
    EXPECT_FALSE(database->FindPlayer("bb")->name);
    EXPECT_TRUE(database->SetName("aa", "ANN", "ann"));   // one's own name, in other letters
    EXPECT_EQ(database->FindPlayer("aa")->name, "ANN");
    EXPECT_FALSE(database->SetName("cc", "Cid", "cid"));   // no such player
}

TEST_P(ADatabase, StoresProgressOnlyOverTheRevisionItWasMergedFrom)
{
    std::unique_ptr<Database> node = Fresh().Open();
    std::unique_ptr<Database> otherNode = Fresh().Open();
    node->AddPlayer(Player("aa"));
    EXPECT_FALSE(node->FindProgress("aa"));
    EXPECT_TRUE(node->ReplaceProgress("aa", 0, { 1, "first" }));
    EXPECT_FALSE(otherNode->ReplaceProgress("aa", 0, { 1, "also first" }));
    EXPECT_TRUE(otherNode->ReplaceProgress("aa", 1, { 2, "second" }));
    EXPECT_FALSE(node->ReplaceProgress("aa", 1, { 2, "merged from the first" }));
    std::optional<StoredProgress> stored = node->FindProgress("aa");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->revision, 2);
    EXPECT_EQ(stored->record, "second");
}

StoredRun ARun(const std::string& playerId, const std::string& key, int clockSteps, bool ranked = true)
{
    return { 0, playerId, key, "replay of " + key, ranked, ranked ? 64 : 3, clockSteps, ranked ? "" : "attempt 4 does not reproduce" };
}

// Two nodes take the same submission at once (its answer lost, the device sent it again): the store's
// unique key lets the first in, and the second finds what the first stored.
TEST_P(ADatabase, StoresARunOncePerPlayerAndKeyWhicheverNodeIsFirst)
{
    std::unique_ptr<Database> node = Fresh().Open();
    std::unique_ptr<Database> otherNode = Fresh().Open();
    node->AddPlayer(Player("aa"));
    node->AddPlayer(Player("bb"));
    std::optional<std::int64_t> first = node->AddRun(ARun("aa", "k1", 900));
    ASSERT_TRUE(first);
    EXPECT_FALSE(otherNode->AddRun(ARun("aa", "k1", 800)));
    EXPECT_TRUE(otherNode->AddRun(ARun("bb", "k1", 800)));   // a key is the player's own
    std::optional<StoredRun> stored = otherNode->FindRun("aa", "k1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->number, *first);
    EXPECT_EQ(stored->replay, "replay of k1");
    EXPECT_EQ(stored->clockSteps, 900);
    EXPECT_TRUE(stored->ranked);
    EXPECT_EQ(stored->levelsWon, 64);
    EXPECT_FALSE(otherNode->FindRun("aa", "k2"));

    ASSERT_TRUE(node->AddRun(ARun("aa", "k2", 700, false)));
    std::optional<StoredRun> refused = node->FindRun("aa", "k2");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ranked);
    EXPECT_EQ(refused->reason, "attempt 4 does not reproduce");
}

// Each player's best ranked run counts once; refused runs and runless players are not on the table;
// a tie goes to the run stored first.
TEST_P(ADatabase, RanksEachPlayersBestRunAndFindsAPlayersNeighbours)
{
    std::unique_ptr<Database> database = Fresh().Open();
    for (const char* id : { "aa", "bb", "cc", "dd", "ee", "ff", "gg" })
        database->AddPlayer(Player(id));
    database->SetName("cc", "Cid", "cid");
    const StoredRun runs[] = { ARun("aa", "1", 500), ARun("bb", "1", 450), ARun("aa", "2", 400), ARun("cc", "1", 450), ARun("dd", "1", 300, false),
        ARun("dd", "2", 600), ARun("ee", "1", 700), ARun("ff", "1", 100, false), ARun("aa", "3", 420) };
    for (const StoredRun& run : runs)
        ASSERT_TRUE(database->AddRun(run));

    using Row = std::tuple<std::int64_t, std::string, int>;
    auto rows = [&](int top, const std::string& player, int neighbours) {
        std::vector<Row> found;
        for (const RankedRun& row : database->Leaderboard(top, player, neighbours))
            found.emplace_back(row.rank, row.playerId, row.clockSteps);
        return found;
    };
    const std::vector<Row> everyone { { 1, "aa", 400 }, { 2, "bb", 450 }, { 3, "cc", 450 }, { 4, "dd", 600 }, { 5, "ee", 700 } };
    EXPECT_EQ(rows(100, "", 2), everyone);
    EXPECT_EQ(rows(2, "", 2), std::vector<Row>(everyone.begin(), everyone.begin() + 2));
    EXPECT_EQ(rows(1, "dd", 1), (std::vector<Row> { everyone[0], everyone[2], everyone[3], everyone[4] }));
    EXPECT_EQ(rows(0, "ee", 0), std::vector<Row> { everyone[4] });
    EXPECT_EQ(rows(1, "ff", 2), std::vector<Row> { everyone[0] });   // refused only: not ranked
    EXPECT_EQ(rows(1, "gg", 2), std::vector<Row> { everyone[0] });   // no run
    EXPECT_EQ(database->Leaderboard(3, "", 0)[2].name, "Cid");
    EXPECT_FALSE(database->Leaderboard(3, "", 0)[1].name);
}

INSTANTIATE_TEST_SUITE_P(Stores, ADatabase, ::testing::Values(Store::SQLite, Store::PostgreSQL), StoreName);

TEST(PostgresAddress, LogsWithoutItsPassword)
{
    EXPECT_EQ(WithoutPassword("postgresql://game:s3cret@db.local:5432/brimoza"), "postgresql://game:***@db.local:5432/brimoza");
    EXPECT_EQ(WithoutPassword("postgresql://db.local/brimoza?user=game&password=s3cret&sslmode=require"),
        "postgresql://db.local/brimoza?user=game&password=***&sslmode=require");
    EXPECT_EQ(WithoutPassword("postgresql://game@127.0.0.1:5433/postgres"), "postgresql://game@127.0.0.1:5433/postgres");
    EXPECT_EQ(WithoutPassword("postgresql:///brimoza?password=a&mypassword=b&password=c"),
        "postgresql:///brimoza?password=***&mypassword=b&password=***");
    EXPECT_EQ(WithoutPassword("postgresql://game:s3cret@db.local/brimoza?password=s3cret"), "postgresql://game:***@db.local/brimoza?password=***");
}

}
}
