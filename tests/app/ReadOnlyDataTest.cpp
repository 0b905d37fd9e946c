// Progress on a disk the game cannot write (a read-only mount, a full disk) is still the player's:
// it is read and played on in memory, and `prefs get` reads it too.
#include "app/App.h"
#include "flow/GameManager.h"
#include "progress/DataSaver.h"
#include "support/GameWorld.h"
#include "support/ReadOnlyFolder.h"
#include <gtest/gtest.h>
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

}
}
