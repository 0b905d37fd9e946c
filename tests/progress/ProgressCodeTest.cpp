// Two devices' progress merged as a player expects, record by record.
#include "progress/ProgressCode.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

// A level as a player would have left it. TS and iC are set by hand on a fresh Level, so nothing
// ties them together: a caller may pass any mix of stars and completion.
Level Played(int number, int stars, bool completed)
{
    Level level(number);
    level.TS = stars;
    level.iC = completed;
    return level;
}

ProgressSnapshot Progress(std::vector<Level> levels, std::vector<Ball> balls, int chosen, int hints,
    std::vector<OfflineScore> runs, std::map<std::string, int> settings)
{
    ProgressSnapshot snapshot;
    snapshot.player = { .CB = chosen, .AR = false, .Hints = hints, .LevelsProperty = std::move(levels), .Balls = std::move(balls) };
    snapshot.leaderboard.scores = std::move(runs);
    snapshot.settings = std::move(settings);
    return snapshot;
}

TEST(ProgressCodeTest, AMergeKeepsTheBestOfBothWithTheImportsBallAndSettings)
{
    // Each side is ahead somewhere. Level 2 is better here and level 3 better in the import, which
    // also lists level 4 before level 3, so the merged list shows that levels come out by number
    // whatever order they came in. Hints take the larger count, 9 over 2, not the sum.
    ProgressSnapshot mine = Progress({ Played(1, 3, true), Played(2, 3, true), Played(3, 0, false) }, { Ball(0), Ball(1) }, 1, 9,
        { OfflineScore("Guest", 2, 30), OfflineScore("Guest", 3, 50) }, { { "language", 0 }, { "sound", 1 } });
    ProgressSnapshot imported = Progress({ Played(1, 3, true), Played(2, 0, false), Played(4, 0, false), Played(3, 3, true) },
        { Ball(3), Ball(0) }, 3, 2, { OfflineScore("Guest", 3, 50), OfflineScore("Guest", 3, 40) }, { { "language", 1 } });
    ProgressSnapshot merged = MergeProgress(mine, imported);
    EXPECT_EQ(merged.player.ToJson().dump(),
        R"({"CB":3,"AR":false,"Hints":9,"LevelsProperty":[{"LN":1,"TS":3,"iC":true},{"LN":2,"TS":3,"iC":true},)"
        R"({"LN":3,"TS":3,"iC":true},{"LN":4,"TS":0,"iC":false}],"Balls":[{"id":0},{"id":1},{"id":3}]})");
    // Four runs go in and three come out. Higher levels come first and, within a level, shorter
    // times: 40 before 50 on level 3, then level 2.
    EXPECT_EQ(merged.leaderboard.ToJson().dump(),
        R"({"scores":[{"PlayerName":"Guest","Level":3,"Time":40.0},{"PlayerName":"Guest","Level":3,"Time":50.0},)"
        R"({"PlayerName":"Guest","Level":2,"Time":30.0}]})")
        << "a run in both is counted once";
    EXPECT_EQ(merged.settings, (std::map<std::string, int> { { "language", 1 }, { "sound", 1 } }));
}

TEST(ProgressCodeTest, TheChosenBallStaysWhenTheImportDoesNotOwnItsOwnChoiceAndTheBestTenRunsAreKept)
{
    // Ten runs timed 100 to 109 fill the board. The import's run of 1 makes eleven, so 109 drops
    // out and the last one kept is 108.
    std::vector<OfflineScore> ten;
    for (int run = 0; run < 10; ++run)
        ten.emplace_back("Guest", 5, 100.0f + static_cast<float>(run));
    ProgressSnapshot mine = Progress({ Played(1, 0, false) }, { Ball(0), Ball(2) }, 2, 3, ten, {});
    // The import chooses ball 4 but owns only ball 0, so the merge falls back to ball 2, chosen
    // and owned on this side.
    ProgressSnapshot imported = Progress({ Played(1, 0, false) }, { Ball(0) }, 4, 3, { OfflineScore("Guest", 5, 1) }, {});
    ProgressSnapshot merged = MergeProgress(mine, imported);
    EXPECT_EQ(merged.player.CB, 2);
    ASSERT_EQ(merged.leaderboard.scores.size(), 10u);
    EXPECT_EQ(merged.leaderboard.scores.front().Time, 1);
    EXPECT_EQ(merged.leaderboard.scores.back().Time, 108);
}

}
}
