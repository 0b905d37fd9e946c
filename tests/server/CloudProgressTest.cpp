#include "server/CloudProgress.h"
#include <gtest/gtest.h>

namespace brimoza::server {
namespace {

struct Won {
    int level;
    int stars;
    bool completed { true };
};

PlayerData Record(std::vector<Won> levels, std::vector<int> balls = { 0 }, int chosen = 0, bool advertsRemoved = false)
{
    PlayerData player;
    for (const Won& won : levels) {
        Level level(won.level);
        level.TS = won.stars;
        level.iC = won.completed;
        player.LevelsProperty.push_back(level);
    }
    for (int ball : balls)
        player.Balls.emplace_back(ball);
    player.CB = chosen;
    player.AR = advertsRemoved;
    return player;
}

CloudProgress Progress(PlayerData player, std::map<std::string, HintTotals> hints)
{
    return { std::move(player), std::move(hints) };
}

// What the cloud holds for a player who never synced.
CloudProgress Nothing() { return Progress(PlayerData {}, {}); }

// The record as the game would store it, with the hint count the cloud works out.
std::string Expected(PlayerData player, int hints)
{
    player.Hints = hints;
    return player.ToJson().dump();
}

struct MergeCase {
    const char* name;
    CloudProgress stored;
    CloudProgress incoming;
    std::string expected;
};

void PrintTo(const MergeCase& given, std::ostream* out) { *out << given.name; }

class Merging : public ::testing::TestWithParam<MergeCase> { };

TEST_P(Merging, KeepsEverythingEarnedAndCountsEachHintOnce)
{
    const MergeCase& test = GetParam();
    EXPECT_EQ(MergeCloudProgress(test.stored, test.incoming).player.ToJson().dump(), test.expected);
}

INSTANTIATE_TEST_SUITE_P(CloudProgress, Merging,
    ::testing::Values(
        MergeCase { "FirstSyncKeepsTheDevicesRecord", Nothing(),
            Progress(Record({ { 1, 3 }, { 2, 0, false } }, { 0, 2 }, 2), { { "a", { 4, 1 } } }),
            Expected(Record({ { 1, 3 }, { 2, 0, false } }, { 0, 2 }, 2), 6) },
        MergeCase { "ALevelKeepsItsMoreStarsAndStaysCompleted", Progress(Record({ { 5, 3 } }), {}),
            Progress(Record({ { 5, 1, false } }), {}), Expected(Record({ { 5, 3 } }), 3) },
        MergeCase { "MoreStarsOnTheDeviceWin", Progress(Record({ { 5, 1 } }), {}), Progress(Record({ { 5, 2 } }), {}),
            Expected(Record({ { 5, 2 } }), 3) },
        MergeCase { "BallsOwnedAnywhereStayOwnedAndTheDeviceChooses", Progress(Record({}, { 0, 3 }, 3), {}),
            Progress(Record({}, { 0, 1 }, 1), {}), Expected(Record({}, { 0, 1, 3 }, 1), 3) },
        MergeCase { "ABallNotOwnedIsNotChosen", Progress(Record({}, { 0, 3 }, 3), {}), Progress(Record({}, { 0 }, 4), {}),
            Expected(Record({}, { 0, 3 }, 3), 3) },
        MergeCase { "AdvertsRemovedAnywhereStayRemoved", Progress(Record({}, { 0 }, 0, true), {}), Progress(Record({}), {}),
            Expected(Record({}, { 0 }, 0, true), 3) },
        MergeCase { "TheSameTotalsSentAgainCountOnce", Progress(Record({}), { { "a", { 2, 1 } } }),
            Progress(Record({}), { { "a", { 2, 1 } } }), Expected(Record({}), 4) },
        MergeCase { "ADevicesLaterTotalsReplaceItsEarlierOnes", Progress(Record({}), { { "a", { 2, 1 } } }),
            Progress(Record({}), { { "a", { 3, 2 } } }), Expected(Record({}), 4) },
        MergeCase { "AnOlderCopyOfADevicesTotalsChangesNothing", Progress(Record({}), { { "a", { 3, 2 } } }),
            Progress(Record({}), { { "a", { 2, 1 } } }), Expected(Record({}), 4) },
        MergeCase { "TwoDevicesHintsAddUp", Progress(Record({}), { { "a", { 2, 0 } } }),
            Progress(Record({}), { { "b", { 1, 1 } } }), Expected(Record({}), 5) },
        MergeCase { "MoreSpentThanEverHeldLeavesNoneNotANegativeCount", Nothing(), Progress(Record({}), { { "a", { 0, 5 } } }),
            Expected(Record({}), 0) }),
    [](const auto& info) { return std::string(info.param.name); });

// The phone and the tablet each played offline from the same synced record, then synced.
TEST(CloudProgress, TwoDevicesOfflineWinningDifferentLevelsSyncToTheirUnionInEitherOrder)
{
    CloudProgress synced = Progress(Record({ { 1, 3 } }, { 0 }), { { "phone", { 1, 0 } }, { "tablet", { 0, 0 } } });
    // The phone won levels 2 and 3, bought ball 2, earned two more hints and spent one; the tablet,
    // still at two stars on level 1, won level 4, reached level 5 and spent a hint.
    CloudProgress phone = Progress(Record({ { 1, 3 }, { 2, 2 }, { 3, 1 } }, { 0, 2 }, 2), { { "phone", { 3, 1 } } });
    CloudProgress tablet = Progress(Record({ { 1, 2 }, { 4, 3 }, { 5, 0, false } }, { 0 }), { { "tablet", { 0, 1 } } });

    CloudProgress phoneFirst = MergeCloudProgress(MergeCloudProgress(synced, phone), tablet);
    CloudProgress tabletFirst = MergeCloudProgress(MergeCloudProgress(synced, tablet), phone);

    // 3 to start, 3 earned on the phone, 1 spent on each.
    PlayerData both = Record({ { 1, 3 }, { 2, 2 }, { 3, 1 }, { 4, 3 }, { 5, 0, false } }, { 0, 2 });
    both.Hints = 4;
    both.CB = 0;   // the tablet synced last and chose ball 0
    EXPECT_EQ(phoneFirst.player.ToJson().dump(), both.ToJson().dump());
    both.CB = 2;
    EXPECT_EQ(tabletFirst.player.ToJson().dump(), both.ToJson().dump());
    EXPECT_EQ(phoneFirst.hintsByDevice, tabletFirst.hintsByDevice);
    // Each device syncing once more, as after a lost answer, doubles nothing.
    EXPECT_EQ(StoredText(MergeCloudProgress(MergeCloudProgress(phoneFirst, phone), tablet)), StoredText(phoneFirst));
}

TEST(CloudProgress, StoredTextReadsBackAsItWasAndABadRowIsRefused)
{
    CloudProgress progress = Progress(Record({ { 7, 2 } }, { 0, 5 }, 5, true), { { "a", { 9, 4 } }, { "b", { 0, 2 } } });
    progress.player.Hints = 6;
    CloudProgress read = ReadStoredText(StoredText(progress));
    EXPECT_EQ(read.player.ToJson(), progress.player.ToJson());
    EXPECT_EQ(read.hintsByDevice, progress.hintsByDevice);
    EXPECT_THROW(ReadStoredText(R"({"PlayerData": {}})"), UnreadableRecord);
    EXPECT_THROW(ReadStoredText(R"({"PlayerData": {"Hints": "many"}, "hintsByDevice": {}})"), UnreadableRecord);
}

struct BadSyncCase {
    const char* name;
    const char* body;
    const char* saying;
};

void PrintTo(const BadSyncCase& given, std::ostream* out) { *out << given.name; }

class RefusedSync : public ::testing::TestWithParam<BadSyncCase> { };

TEST_P(RefusedSync, NamesWhatIsWrong)
{
    auto read = ReadSync(Json::parse(GetParam().body));
    ASSERT_TRUE(std::holds_alternative<BadSync>(read));
    EXPECT_NE(std::get<BadSync>(read).message.find(GetParam().saying), std::string::npos) << std::get<BadSync>(read).message;
}

INSTANTIATE_TEST_SUITE_P(CloudProgress, RefusedSync,
    ::testing::Values(BadSyncCase { "NotAnObject", "[1]", "not a JSON object" },
        BadSyncCase { "NoDevice", R"({"PlayerData": {}, "hints": {}})", "\"device\"" },
        BadSyncCase { "DeviceWithASpace", R"({"device": "my phone", "PlayerData": {}, "hints": {}})", "\"device\"" },
        BadSyncCase { "DeviceTooLong", R"({"device": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "PlayerData": {}, "hints": {}})",
            "\"device\"" },
        BadSyncCase { "NoRecord", R"({"device": "a", "hints": {}})", "\"PlayerData\"" },
        BadSyncCase { "NoHints", R"({"device": "a", "PlayerData": {}})", "\"hints\"" },
        BadSyncCase { "FourStars", R"({"device": "a", "PlayerData": {"LevelsProperty": [{"LN": 1, "TS": 4}]}, "hints": {}})", "\"TS\"" },
        BadSyncCase { "ALevelPastTheLast", R"({"device": "a", "PlayerData": {"LevelsProperty": [{"LN": 65}]}, "hints": {}})", "\"LN\"" },
        BadSyncCase { "ABallPastTheLast", R"({"device": "a", "PlayerData": {"Balls": [{"id": 6}]}, "hints": {}})", "\"id\"" },
        BadSyncCase { "ChosenBallPastTheLast", R"({"device": "a", "PlayerData": {"CB": 7}, "hints": {}})", "\"CB\"" },
        BadSyncCase { "NegativeHintsSpent", R"({"device": "a", "PlayerData": {}, "hints": {"spent": -1}})", "\"spent\"" },
        BadSyncCase { "HintsAsText", R"({"device": "a", "PlayerData": {}, "hints": {"earned": "9"}})", "\"earned\"" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloudProgress, ASyncListingMoreLevelsOrBallsThanTheGameHasIsRefused)
{
    Json levels = Json::array();
    for (int i = 0; i < 65; ++i)
        levels.push_back(Json { { "LN", 1 } });
    Json balls = Json::array();
    for (int i = 0; i < 7; ++i)
        balls.push_back(Json { { "id", 0 } });
    for (const auto& [field, list] : { std::pair { "LevelsProperty", levels }, std::pair { "Balls", balls } }) {
        auto read = ReadSync(Json { { "device", "a" }, { "PlayerData", { { field, list } } }, { "hints", Json::object() } });
        ASSERT_TRUE(std::holds_alternative<BadSync>(read)) << field;
        EXPECT_NE(std::get<BadSync>(read).message.find(field), std::string::npos);
    }
}

}
}
