// The game closed from outside, as a phone closes an app it has sent to the background (SIGTERM,
// with nothing saved at exit): the next start finds what the store held at that moment.
#include "app/App.h"
#include "support/ScratchFolder.h"
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace brimoza {
namespace {

// The game, headless on `script`, as a process of its own whose standard output comes back here.
struct GameProcess {
    pid_t pid { -1 };
    int output { -1 };

    GameProcess(const std::filesystem::path& data, const std::filesystem::path& script)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            throw std::runtime_error("no pipe for the game's output");
        pid = fork();
        if (pid == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            execl(BRIMOZA_GAME, BRIMOZA_GAME, "--headless", "--data-dir", data.c_str(), "--script", script.c_str(), nullptr);
            _exit(127);
        }
        close(pipeEnds[1]);
        output = pipeEnds[0];
    }
    ~GameProcess()
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(output);
    }

    // Reads the game's output until a line starts with `start`; false when the game ended first or
    // had said nothing of the kind within `seconds`.
    bool WaitForLine(const std::string& start, int seconds, std::string& seen)
    {
        std::string line;
        pollfd ready { output, POLLIN, 0 };
        while (poll(&ready, 1, seconds * 1000) > 0) {
            char c;
            if (read(output, &c, 1) != 1)
                return false;
            seen += c;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line.starts_with(start))
                return true;
            line.clear();
        }
        return false;
    }

    // Sends SIGTERM and tells whether that is what ended the game.
    bool Terminate()
    {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    }
};

// A returning player replays the tutorial from the menu and the phone closes the game: the replay
// was no first run, so the next start is the menu, with no language to choose and no tutorial.
TEST(KilledGameTest, AGameClosedDuringATutorialReplayStartsAgainAtTheMenu)
{
    ScratchFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "ads.json") << R"({"privacyDialog": false})";
    std::ofstream(folder.Path() / "replay.scenario") << "set-pref isTutorial 2\n"
                                                        "wait 2\n"
                                                        "expect shown MainPanel\n"
                                                        "tap TutorialButton\n"
                                                        "wait 3\n"
                                                        "expect scene 2\n"
                                                        "expect shown TutorialHand\n"
                                                        "where RestartButton\n"
                                                        "wait 36000\n";
    {
        GameProcess game(data, folder.Path() / "replay.scenario");
        std::string seen;
        ASSERT_TRUE(game.WaitForLine("RestartButton ", 120, seen)) << "the replay never showed; the game said:\n"
                                                                   << seen;
        ASSERT_TRUE(game.Terminate()) << "the game had ended before it was closed";
    }

    std::ofstream(folder.Path() / "restart.scenario") << "wait 2\n"
                                                         "expect scene 1\n"
                                                         "expect shown MainPanel\n"
                                                         "expect hidden LanguagePanel\n"
                                                         "expect shown HintsButton\n"
                                                         "expect pref isTutorial 2\n";
    std::ostringstream out;
    std::ostringstream err;
    int code = RunBrimoza({ "--headless", "--data-dir", data.string(), "--script", (folder.Path() / "restart.scenario").string() }, out, err);
    EXPECT_EQ(code, 0) << out.str() << err.str();
}

}
}
