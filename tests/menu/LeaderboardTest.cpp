/*
 * Drives the leaderboard panel in a booted game and reads the outcome back from named entities,
 * the stored list and the key-value store. Scores are seeded through MenuWith before boot, and the
 * panel is shown before Open is called. The cases cover row order, the time format, the saved
 * list, and what appears when there is nothing to rank.
 */
#include "core/Entity.h"
#include "core/store/KeyValueStore.h"
#include "menu/LeaderboardPanel.h"
#include "menu/MenuWorld.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brimoza {
namespace {

using testing::GameWorld;

// Ranks start at 1, and the row must already have been built by Open.
std::string RowText(GameWorld& game, int rank, const std::string& field)
{
    return game.Named("LeaderboardRow" + std::to_string(rank)).FindChild(field)->Get<Label>()->text;
}

int RowCount(GameWorld& game)
{
    return static_cast<int>(game.Named("RankGrid").Children().size());
}

TEST(LeaderboardTest, RowsRankByLevelThenTimeAndAreBuiltOnce)
{
    GameWorld game;
    // Seeded out of order on purpose: the higher level comes first, and within level 5 the shorter
    // time wins, so 62 s ranks above 80.5 s.
    testing::MenuWith(game, { 0 }, { OfflineScore("Guest", 5, 80.5f), OfflineScore("Guest", 7, 300), OfflineScore("Guest", 5, 62) });
    testing::ShowPanel(game, "LeaderboardPanel");
    LeaderboardPanel& board = *LeaderboardPanel::Instance();
    board.Open();
    ASSERT_EQ(RowCount(game), 3);
    const char* levels[] = { "7", "5", "5" };
    const char* times[] = { "5 : 0 : 0", "1 : 2 : 0", "1 : 20 : 500" };
    for (int rank = 1; rank <= 3; ++rank) {
        EXPECT_EQ(RowText(game, rank, "RowRank"), std::to_string(rank));
        EXPECT_EQ(RowText(game, rank, "RowName"), "Guest");
        EXPECT_EQ(RowText(game, rank, "RowLevel"), levels[rank - 1]);
        EXPECT_EQ(RowText(game, rank, "RowTime"), times[rank - 1]);
    }
    EXPECT_LT(game.Named("LeaderboardRow1").WorldPosition().y, game.Named("LeaderboardRow2").WorldPosition().y);
    const auto& stored = DataSaver::OfflineLeaderboard().scores;
    EXPECT_EQ(stored[0].Level, 7);
    EXPECT_FLOAT_EQ(stored[1].Time, 62);
    // Parsing the store's own text shows that the sort was written back and not only applied in
    // memory.
    auto saved = nlohmann::json::parse(game.runtime->Store().GetString("OfflineLeaderboard"));
    EXPECT_EQ(saved["scores"][0]["Level"], 7) << "the sorted list is saved";
    EXPECT_FALSE(game.Shown("LeaderboardInfo"));

    board.Open();
    EXPECT_EQ(RowCount(game), 3) << "a second Open adds no rows";
}

TEST(LeaderboardTest, TimesReadAsTheSpeedRunClockShowedThem)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // 65.25 s splits into 1 minute, 5 seconds and 250 milliseconds; parts are not zero-padded, and
    // 7.5 s has no minutes part.
    const Case cases[] = { { 7.5f, "7 : 500" }, { 65.25f, "1 : 5 : 250" }, { 3725.5f, "1 : 2 : 5 : 500" }, { 3605, "5 : 0" } };
    for (const Case& test : cases)
        EXPECT_EQ(LeaderboardPanel::TimeText(test.seconds), test.text) << test.seconds;
}

TEST(LeaderboardTest, WithoutScoresItSaysSoAndTheWorldTabIsComingSoon)
{
    GameWorld game;
    testing::MenuWith(game, { 0 });
    testing::ShowPanel(game, "LeaderboardPanel");
    LeaderboardPanel& board = *LeaderboardPanel::Instance();
    board.Open();
    EXPECT_TRUE(game.Shown("LeaderboardInfo"));
    EXPECT_EQ(game.Named("LeaderboardInfo").Get<Label>()->text, "No speed run results yet. Play a speed run to get on the leaderboard!");
    // An empty list leaves the panel uninitialized even though Open has run.
    EXPECT_FALSE(board.Initialized);
    EXPECT_EQ(game.Named("OfflineTab").Get<Button>()->colour, board.SelectedColor);

    board.OpenWorld();
    EXPECT_FALSE(game.Shown("Ranks"));
    EXPECT_EQ(game.Named("WorldTab").Get<Button>()->colour, board.SelectedColor);
    EXPECT_EQ(game.Named("OfflineTab").Get<Button>()->colour, board.DeSelectedColor);
    // The chosen tab outlives Close: reopening still gives the world tab's message.
    board.Close();
    board.Open();
    EXPECT_EQ(game.Named("LeaderboardInfo").Get<Label>()->text, "The world leaderboard is coming soon!");

    board.OpenOffline();
    EXPECT_TRUE(game.Shown("Ranks"));
    EXPECT_FALSE(game.Shown("LeaderboardInfo"));
    EXPECT_EQ(RowCount(game), 0);
}

}
}
