#include "TestDatabases.h"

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
    EXPECT_TRUE(database->SetName("aa", "ANN", "ann"));  // one's own name, in other letters
    EXPECT_EQ(database->FindPlayer("aa")->name, "ANN");
    EXPECT_FALSE(database->SetName("cc", "Cid", "cid"));  // no such player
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

INSTANTIATE_TEST_SUITE_P(Stores, ADatabase, ::testing::Values(Store::SQLite, Store::PostgreSQL), StoreName);

TEST(PostgresAddress, LogsWithoutItsPassword)
{
    EXPECT_EQ(WithoutPassword("postgresql://game:s3cret@db.local:5432/brimoza"), "postgresql://game:***@db.local:5432/brimoza");
    EXPECT_EQ(WithoutPassword("postgresql://db.local/brimoza?user=game&password=s3cret&sslmode=require"),
        "postgresql://db.local/brimoza?user=game&password=***&sslmode=require");
    EXPECT_EQ(WithoutPassword("postgresql://game@127.0.0.1:5433/postgres"), "postgresql://game@127.0.0.1:5433/postgres");
}

}
}
