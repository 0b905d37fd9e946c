// A newcomer starts the game from a terminal on a machine without a sound card: the terminal shows
// the game's one line about playing silent, not the sound libraries' complaints, which go to the
// debug log.
#include "support/ScratchFolder.h"
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include "support/FileLines.h"
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimoza {
namespace {

using testing::LinesOf;

TEST(NoSoundDeviceTest, TheTerminalShowsTheGamesOneLineAndTheLogTheLibrariesOwn)
{
    ScratchFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "ads.json") << R"({"privacyDialog": false})";
    std::ofstream(folder.Path() / "boot.scenario") << "wait 2\nexpect scene 1\n";
    pid_t game = fork();
    if (game == 0) {
        // ALSA alone, asked for a card no machine has: the way a machine without a sound card goes.
        setenv("ALSOFT_DRIVERS", "alsa", 1);
        setenv("ALSA_CARD", "BrimozaHasNoSuchCard", 1);
        unsetenv("ALSOFT_LOGLEVEL");
        dup2(open((folder.Path() / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open((folder.Path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        execl(BRIMOZA_GAME, BRIMOZA_GAME, "--headless", "--data-dir", data.c_str(), "--script",
            (folder.Path() / "boot.scenario").c_str(), nullptr);
        _exit(127);
    }
    ASSERT_GT(game, 0);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not boot to the menu";

    std::vector<std::string> terminal = LinesOf(folder.Path() / "stderr");
    std::string shown;
    for (const std::string& line : terminal)
        shown += line + '\n';
    ASSERT_EQ(terminal.size(), 1u) << shown;
    EXPECT_TRUE(terminal[0].starts_with("Audio: no audio device; playing silent")) << terminal[0];
    std::vector<std::string> log = LinesOf(data / "debug.log");
    EXPECT_NE(std::find(log.begin(), log.end(), terminal[0]), log.end());
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("Audio: ALSA: "); }))
        << "ALSA's own lines are kept in the debug log";
}

}
}
