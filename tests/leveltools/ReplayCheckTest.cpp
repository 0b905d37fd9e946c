#include "level/HintTiming.h"
#include "level/LevelFile.h"
#include "leveltools/LevelFlight.h"
#include "leveltools/ReplayCheck.h"
#include "support/ScratchFolder.h"
#include <bit>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace brimoza {
namespace {

// Each shipped level along its hint with the first ball, launched where a player follows it, as the
// game recorded it.
std::vector<Replay> HintReplays(LevelFlyer& flyer, const std::vector<std::filesystem::path>& files)
{
    std::vector<Replay> replays;
    for (int level = 1; level <= static_cast<int>(files.size()); ++level) {
        LevelDesign design = *ReadLevelFile(files[static_cast<std::size_t>(level - 1)]).level;
        std::optional<HintSpan> span = HintTiming::Of(design).FirstShown();
        double launchAt = span ? span->launchAt : LevelShownAt + UntimedHintDelay;
        flyer.Fly({ .level = level, .degrees = design.hint.degrees, .launchAt = launchAt });
        std::optional<Replay> replay = ReplayRecorder::Instance()->LastReplay();
        EXPECT_TRUE(replay) << "level " << level;
        if (replay)
            replays.push_back(*replay);
    }
    return replays;
}

// Bit 8 of the mantissa: the aim turned by about a 65536th. A change in the lowest bits can be lost
// in the rounding of the launch's impulse and of the ball's place (in a few shipped levels sixteen
// units in the last place are), and then the flight is the very same; a file changed so is refused
// by its check (ReplayTest).
float WithBitEightFlipped(float value) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) ^ 0x100u); }

// A changed aim flies another flight: in every level the ball does not end where it did, or not on
// the same step.
TEST(ReplayCheckTest, EveryHintReplaysAndOneAimBitChangedDoesNot)
{
    std::vector<std::filesystem::path> files = LevelFiles(BRIMOZA_ASSET_DIR);
    LevelFlyer flyer(BRIMOZA_ASSET_DIR, files);
    std::vector<Replay> replays = HintReplays(flyer, files);
    ASSERT_EQ(replays.size(), files.size());
    for (const Replay& replay : replays) {
        const ReplayAttempt& recorded = replay.attempts.front();
        EXPECT_EQ(recorded.end, AttemptEnd::Won) << recorded.level;
        EXPECT_TRUE(CheckReplay(flyer, files, replay).Reproduced()) << recorded.level;
        for (float Vec2::*axis : { &Vec2::x, &Vec2::y }) {
            Replay changed = replay;
            float& bits = changed.attempts.front().launch->direction.*axis;
            bits = WithBitEightFlipped(bits);
            ReplayCheck check = CheckReplay(flyer, files, changed);
            EXPECT_TRUE(check.refusal.empty()) << check.refusal;
            EXPECT_FALSE(check.Reproduced()) << recorded.level << (axis == &Vec2::x ? " x" : " y");
        }
    }
}

struct ReplayFile {
    ScratchFolder folder;
    std::filesystem::path path { folder.Path() / "replay.json" };

    explicit ReplayFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
};

Replay LevelSixAlongItsHint()
{
    std::vector<std::filesystem::path> files = LevelFiles(BRIMOZA_ASSET_DIR);
    LevelFlyer flyer(BRIMOZA_ASSET_DIR, files);
    HintDesign hint = ReadLevelFile(files[5]).level->hint;
    flyer.Fly({ .level = 6, .degrees = hint.degrees, .launchAt = 3.4 });
    return *ReplayRecorder::Instance()->LastReplay();
}

// `brimoza replay` on a file: its exit code, what it printed and what it said was wrong.
struct Played {
    int code;
    std::string out;
    std::string err;
};

Played Play(const std::string& text)
{
    ReplayFile file(text);
    std::ostringstream out;
    std::ostringstream err;
    int code = RunReplay(BRIMOZA_ASSET_DIR, file.path, false, out, err);
    return { code, out.str(), err.str() };
}

TEST(ReplayCheckTest, SaysWhatAReplayProves)
{
    Played played = Play(ReplayText(LevelSixAlongItsHint()));
    EXPECT_EQ(played.code, 0) << played.err;
    EXPECT_NE(played.out.find("1. level06.json, ball 0: launched on step "), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("The level: 1 level won, "), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("reproduced\n"), std::string::npos) << played.out;
}

// A replay this build cannot play as it was played is refused, with the reason, and proves nothing.
TEST(ReplayCheckTest, RefusesAReplayOfAnotherLevelOrCutShort)
{
    Replay good = LevelSixAlongItsHint();
    std::string text = ReplayText(good);
    Replay otherVersion = good;
    otherVersion.attempts[0].digest = "0000000000000000";
    Replay unknown = good;
    unknown.attempts[0].level = "level99.json";
    Replay runOutOfOrder = good;
    runOutOfOrder.speedRun = true;
    Replay otherBall = good;
    otherBall.attempts[0].ball = 9;
    const std::pair<std::string, std::string> cases[] = {
        { text.substr(0, text.size() - 10), "it is not whole JSON (cut short or damaged)" },
        { ReplayText(otherVersion), "attempt 1 (level06.json): the replay was played on another version of level06.json (digest 0000000000000000; this build's is " },
        { ReplayText(unknown), "attempt 1 (level99.json): this build has no level level99.json" },
        { ReplayText(runOutOfOrder), "attempt 1 (level06.json) is level 6, where the run goes on with level 1" },
        { ReplayText(otherBall), "this build has no ball 9" },
    };
    for (const auto& [replay, reason] : cases) {
        Played played = Play(replay);
        EXPECT_EQ(played.code, 1) << reason;
        EXPECT_EQ(played.out, "") << reason;
        EXPECT_NE(played.err.find("brimoza replay: refused "), std::string::npos) << played.err;
        EXPECT_NE(played.err.find(reason), std::string::npos) << played.err;
    }
}

// A claim the flight does not bear out, here a win one step later than it came, is not reproduced.
TEST(ReplayCheckTest, AClaimedTimeThatDiffersIsNotReproduced)
{
    Replay edited = LevelSixAlongItsHint();
    edited.attempts[0].endStep += 1;
    Played played = Play(ReplayText(edited));
    EXPECT_EQ(played.code, 1);
    EXPECT_NE(played.out.find("NOT reproduced: played again it won on step " + std::to_string(edited.attempts[0].endStep - 1)), std::string::npos) << played.out;
}

}
}
