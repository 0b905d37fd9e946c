// Where the game finds its server, and how the device counts hints for the server's merge.
#include "online/DeviceAccount.h"
#include "online/ServerAddress.h"
#include "support/TestWorld.h"
#include <gtest/gtest.h>

namespace brimoza {
namespace {

TEST(ServerSettingTest, TheCommandLineGoesBeforeTheDataFoldersFileAndABadFileIsNamed)
{
    struct Case {
        const char* file;   // server.json's text, or none
        std::optional<std::string> url;
        const char* saying;   // in the problem, or "" for none
    };
    const Case cases[] = {
        { nullptr, std::nullopt, "" },
        { R"({"server": "http://10.0.0.2:8765"})", "http://10.0.0.2:8765", "" },
        { R"({"server": "ftp://h"})", std::nullopt, "server.json: \"ftp://h\" does not start with http://" },
        { R"({"server": 8765})", std::nullopt, "\"server\" must be a text" },
        { R"([1, 2])", std::nullopt, "\"server\" must be a text" },
        { R"({"server": )", std::nullopt, "server.json has a JSON syntax error" },
    };
    for (const Case& test : cases) {
        testing::TempFolder folder;
        if (test.file)
            folder.Write(ServerFileName, test.file);
        UseServerFromCommandLine(std::nullopt);
        ServerSetting read = ConfiguredServer(folder.Path());
        EXPECT_EQ(read.url, test.url) << (test.file ? test.file : "no file");
        EXPECT_NE(read.problem.find(test.saying), std::string::npos) << read.problem;
        EXPECT_EQ(read.problem.empty(), *test.saying == '\0') << read.problem;

        UseServerFromCommandLine("http://127.0.0.1:9");
        EXPECT_EQ(ConfiguredServer(folder.Path()).url, "http://127.0.0.1:9");
    }
    UseServerFromCommandLine(std::nullopt);
}

// The server adds up each device's totals; a count that went up and down between syncs is told as
// its net change, and the totals never shrink.
TEST(ServerSettingTest, HintTotalsGrowByTheChangeSinceTheLastSync)
{
    DeviceAccount account;
    struct Step {
        int hintsNow;
        int earned;
        int spent;
    };
    for (const Step& step : { Step { 5, 2, 0 }, Step { 5, 2, 0 }, Step { 1, 2, 4 }, Step { 4, 5, 4 } }) {
        account.CountHints(step.hintsNow);
        EXPECT_EQ(account.hintsEarned, step.earned) << step.hintsNow;
        EXPECT_EQ(account.hintsSpent, step.spent) << step.hintsNow;
        EXPECT_EQ(3 + account.hintsEarned - account.hintsSpent, step.hintsNow);
    }
}

}
}
