#include "leveltools/LevelCheck.h"
#include "support/ScratchFolder.h"
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

namespace brimoza {
namespace {

namespace fs = std::filesystem;

// The shipped assets with the level files replaced by copies of the first `levels` shipped ones.
struct LevelAssets {
    ScratchFolder folder;

    explicit LevelAssets(int levels)
    {
        fs::path shipped { BRIMOZA_ASSET_DIR };
        for (const char* part : { "resources", "fonts", "ads.json" })
            fs::create_symlink(shipped / part, folder.Path() / part);
        fs::create_directory(folder.Path() / "levels");
        for (int n = 1; n <= levels; ++n) {
            std::string name = (n < 10 ? "level0" : "level") + std::to_string(n) + ".json";
            fs::copy_file(shipped / "levels" / name, folder.Path() / "levels" / name);
        }
    }
    fs::path Level(int n) const { return folder.Path() / "levels" / ((n < 10 ? "level0" : "level") + std::to_string(n) + ".json"); }
};

std::string Content(const fs::path& file)
{
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The disk fills up as soon as a file grows past a few bytes: the kernel's file-size limit fails
// the write itself, for root as for anyone.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_old;
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) {};
};

TEST(LevelCheckTest, AFailingHintWriteKeepsTheLevelFileAndIsReportedAsAFailure)
{
    LevelAssets assets(1);
    std::string before = Content(assets.Level(1));
    std::ostringstream out;
    int code = 0;
    {
        FullDisk full;
        code = RunLevelCheck(assets.folder.Path(), true, out);
    }
    EXPECT_EQ(code, 1) << out.str();
    EXPECT_NE(out.str().find(assets.Level(1).string() + ": cannot write the hint's path: File too large; the file is left as it was"),
        std::string::npos)
        << out.str();
    EXPECT_EQ(Content(assets.Level(1)), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(assets.folder.Path() / "levels"), fs::directory_iterator()), 1)
        << "no half-written file is left behind";

    std::ostringstream written;
    EXPECT_EQ(RunLevelCheck(assets.folder.Path(), true, written), 0) << written.str();
}

// The first level's bank shot with a still block beside the gate, whose top is at `top`: the
// speed-run clock's backing ends at y = 8 - 137 / 60 = 5.7167.
std::string LevelWithBlockUpTo(float top)
{
    return R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 1},
        "walls": [{"at": [3, 0], "size": [0.4, 6], "hits": 2}, {"at": [-1.2, )"
        + std::to_string(top - 0.15f) + R"(], "size": [0.8, 0.3], "hits": 0}],
        "hint": {"degrees": 65}})";
}

TEST(LevelCheckTest, AWallUnderTheClockIsRefusedAndOneJustBelowItPasses)
{
    LevelAssets assets(0);
    fs::path file = assets.folder.Path() / "levels" / "level01.json";
    std::ofstream(file) << LevelWithBlockUpTo(5.75f);
    std::ostringstream under;
    EXPECT_EQ(RunLevelCheck(assets.folder.Path(), false, under), 1);
    EXPECT_EQ(under.str(), file.string() + ": walls[1].at lies under the speed-run clock at the top of the screen\n0 passed, 1 failed\n");

    std::ofstream(file) << LevelWithBlockUpTo(5.70f);
    std::ostringstream below;
    EXPECT_EQ(RunLevelCheck(assets.folder.Path(), false, below), 0) << below.str();
}

// A wall 2 units wide glides across the straight way from the aim to an open gate, 2 s a round trip:
// a launch straight up wins only while the wall is off to a side.
constexpr const char* AcrossTheWay = R"({"aim": [0, -6], "gate": {"at": [0, 5], "hits": 0},
    "walls": [{"at": [0, 0], "size": [2, 0.4], "hits": 0, "mover": {"a": [-3, 0], "b": [3, 0], "speed": 6}}],
    "hint": {"degrees": 90 HINT_TIMING}})";

std::string AcrossTheWayWith(const std::string& timing)
{
    std::string level = AcrossTheWay;
    return level.replace(level.find(" HINT_TIMING"), 12, timing);
}

TEST(LevelCheckTest, RefusesAnUntimedHintThatLosesAtSomeMomentAndATimedSpanTooShortToFollow)
{
    struct Case {
        const char* what;
        std::string level;
        std::string refusal;
    };
    const Case cases[] = {
        { "untimed among moving walls", AcrossTheWayWith(""), ": hint must be timed: launched at " },
        { "a span of 0.3 s", AcrossTheWayWith(R"(, "launchAt": 2.5, "launchWithin": 0.15)"), ": hint.launchWithin 0.15 makes a span too short to follow" },
    };
    for (const Case& test : cases) {
        LevelAssets assets(0);
        std::ofstream(assets.Level(1)) << test.level;
        std::ostringstream out;
        EXPECT_EQ(RunLevelCheck(assets.folder.Path(), false, out), 1) << test.what << '\n'
                                                                      << out.str();
        EXPECT_NE(out.str().find(assets.Level(1).string() + test.refusal), std::string::npos) << test.what << '\n'
                                                                                              << out.str();
    }
}

// A level that passes, with `field` (its JSON, with a comma after it) added first.
std::string PassingLevelWith(const std::string& field)
{
    std::string level = LevelWithBlockUpTo(5.70f);
    return level.insert(level.find('{') + 1, field);
}

std::string WithHintPath(const std::string& path)
{
    std::string level = LevelWithBlockUpTo(5.70f);
    return level.replace(level.find(R"("degrees": 65)"), 13, R"("degrees": 65, "path": )" + path);
}

std::string ManyTexts(int count)
{
    std::string texts;
    for (int i = 0; i < count; ++i)
        texts += std::string(i ? ", " : "") + R"({"text": ")" + std::string(200, 'o') + R"(", "at": [0, 2], "fontSize": 96})";
    return R"("texts": [)" + texts + "],";
}

TEST(LevelCheckTest, RefusesAHostileLevelFileAndLeavesItAsItWas)
{
    struct Case {
        std::string level;
        std::string refusal;
    };
    const Case cases[] = {
        { PassingLevelWith(R"("deep": )" + std::string(200000, '[') + std::string(200000, ']') + ","),
            ": (file) nests deeper than 32 levels at line 1, column 41" },
        { PassingLevelWith(ManyTexts(1000)), ": texts has 1000 entries; a level has at most 8" },
        { WithHintPath("[[0, -6], [1e39, 1e39]]"), ": hint.path[1] lies outside the view (x within 6.5, y within 10)" },
        { WithHintPath("[[0, -6], [0, -20]]"), ": hint.path[1] lies outside the view (x within 6.5, y within 10)" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.refusal);
        LevelAssets assets(0);
        std::ofstream(assets.Level(1)) << test.level;
        std::ostringstream out;
        EXPECT_EQ(RunLevelCheck(assets.folder.Path(), true, out), 1) << out.str().substr(0, 400);
        EXPECT_EQ(out.str().substr(0, out.str().find('\n')), assets.Level(1).string() + test.refusal);
        EXPECT_EQ(Content(assets.Level(1)), test.level);
    }
}

// A check killed while it wrote a hint's path leaves the new file it was writing; the next one
// that writes removes it and says so, and leaves every other file alone.
TEST(LevelCheckTest, WritingHintsRemovesTheFilesAKilledCheckLeft)
{
    LevelAssets assets(1);
    fs::path levels = assets.folder.Path() / "levels";
    for (const char* name : { ".level01.json.Xy3k9Q", ".level01.json.swp", "notes.txt" })
        std::ofstream(levels / name) << "{";
    std::ostringstream out;
    EXPECT_EQ(RunLevelCheck(assets.folder.Path(), true, out), 0) << out.str();
    EXPECT_TRUE(out.str().starts_with("Removed " + (levels / ".level01.json.Xy3k9Q").string() + ", ")) << out.str();
    EXPECT_FALSE(fs::exists(levels / ".level01.json.Xy3k9Q"));
    EXPECT_TRUE(fs::exists(levels / ".level01.json.swp"));
    EXPECT_TRUE(fs::exists(levels / "notes.txt"));
}

TEST(LevelCheckTest, NoLevelFilesIsAFailureThatSaysWhereItLooked)
{
    LevelAssets assets(0);
    std::ostringstream out;
    EXPECT_EQ(RunLevelCheck(assets.folder.Path(), false, out), 1);
    EXPECT_EQ(out.str(), "No level files in " + (assets.folder.Path() / "levels").string() + "\n");
}

}
}
