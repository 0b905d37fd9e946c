// The files the advert stand-in reads from the data folder are whatever a player or another program
// left there: the real game, started as a process of its own, must boot past each of them and say
// what it made of it.
#include "support/ScratchFolder.h"
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brimoza {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    bool hung { false };
    int status { 0 };
    std::string output;

    bool Passed() const { return !hung && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs the game headless on `script` with both of its outputs in one file. A game still running
// after a minute is stuck for good: it is killed and reported as hung.
GameRun RunGame(const fs::path& data, const fs::path& script, const fs::path& outputFile)
{
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execl(BRIMOZA_GAME, BRIMOZA_GAME, "--headless", "--data-dir", data.c_str(), "--script", script.c_str(), nullptr);
        _exit(127);
    }
    GameRun run;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (waitpid(pid, &run.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            run.hung = true;
            kill(pid, SIGKILL);
            waitpid(pid, &run.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ostringstream text;
    text << std::ifstream(outputFile).rdbuf();
    run.output = text.str();
    return run;
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

void MakePipe(const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << file; }

// A value nested 100,000 deep, in a 200 KB file.
void MakeDeep(const fs::path& file) { Write(file, R"({"fill": )" + std::string(100000, '[') + std::string(100000, ']') + "}"); }

// A file that says it is 2 MB long and takes no room on the disk.
void MakeHuge(const fs::path& file)
{
    Write(file, "{}");
    fs::resize_file(file, 2 * 1024 * 1024);
}

// What the game logs, with FILE standing for the hostile file's path.
std::string Said(std::string line, const fs::path& file)
{
    return line.replace(line.find("FILE"), 4, file.string());
}

TEST(HostileDataFilesTest, TheGameBootsPastEachAndSaysWhatItRefused)
{
    constexpr const char* NoDialog = R"({"privacyDialog": false})";
    struct Case {
        const char* file;
        std::function<void(const fs::path& file)> make;
        std::string said;
        std::string thenShown;   // the defaults' privacy dialog, or the menu
    };
    const Case cases[] = {
        { "ads.json", MakePipe, "[BrimozaAds] Cannot read FILE: it is a named pipe, not a file; using the defaults for every field",
            "expect shown AdPrivacyDialog" },
        { "ads.json", MakeDeep, "[BrimozaAds] FILE nests deeper than 32 levels at line 1, column 41; using the defaults for every field",
            "expect shown AdPrivacyDialog" },
        { "adsdk-state.json", MakeDeep, "[BrimozaAds] FILE nests deeper than 32 levels at line 1, column 41; the privacy dialog will show again",
            "expect scene 1" },
        { "adsdk-state.json", MakePipe, "[BrimozaAds] Cannot read FILE: it is a named pipe, not a file; the privacy dialog will show again",
            "expect scene 1" },
        { "adsdk-state.json", MakeHuge, "[BrimozaAds] Cannot read FILE: it is larger than 1024 KB; the privacy dialog will show again",
            "expect scene 1" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.said);
        ScratchFolder folder;
        fs::path data = folder.Path() / "data";
        fs::create_directory(data);
        if (test.file != std::string("ads.json"))
            Write(data / "ads.json", NoDialog);
        test.make(data / test.file);
        Write(folder.Path() / "boot.scenario", "wait 2\nexpect log " + Said(test.said, data / test.file) + "\n" + test.thenShown + "\n");
        GameRun run = RunGame(data, folder.Path() / "boot.scenario", folder.Path() / "output.txt");
        EXPECT_FALSE(run.hung) << run.output;
        EXPECT_TRUE(run.Passed()) << run.output;
    }
}

}
}
