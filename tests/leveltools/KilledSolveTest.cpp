// `brimoza solve` killed outright (kill -9, or a terminal closed under it) must take its workers
// with it: each would otherwise fly on at a whole core for nobody.
#include "support/LevelWorld.h"
#include "support/ScratchFolder.h"
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brimoza {
namespace {

// What /proc says of a process: its state letter and its parent; none once it is gone.
struct ProcessState {
    char state;
    pid_t parent;
};

std::optional<ProcessState> StateOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return std::nullopt;
    // The name in brackets may hold spaces; the fields after it do not.
    std::istringstream after(line.substr(line.rfind(')') + 1));
    ProcessState state {};
    after >> state.state >> state.parent;
    return state;
}

// A zombie has ended; only its parent's wait is missing.
bool Running(pid_t pid)
{
    std::optional<ProcessState> state = StateOf(pid);
    return state && state->state != 'Z' && state->state != 'X';
}

std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = std::stoi(name);
        std::optional<ProcessState> state = StateOf(pid);
        if (state && state->parent == parent && Running(pid))
            children.push_back(pid);
    }
    return children;
}

bool WaitFor(int seconds, const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(KilledSolveTest, ASolveKilledOutrightLeavesNoWorkerRunning)
{
    ScratchFolder folder;
    std::filesystem::path level = folder.Path() / "boxed.json";
    std::ofstream(level) << testing::BoxedLevelWithASlowMover();
    // Fine steps over a level whose every flight runs to its time limit: minutes of work for the
    // workers, which the kill cuts short.
    pid_t solve = fork();
    if (solve == 0) {
        int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execl(BRIMOZA_GAME, BRIMOZA_GAME, "solve", level.c_str(), "--step", "0.1", "--jobs", "2", nullptr);
        _exit(127);
    }
    ASSERT_GT(solve, 0);
    std::vector<pid_t> workers;
    bool started = WaitFor(60, [&] {
        workers = ChildrenOf(solve);
        return workers.size() == 2;
    });
    kill(solve, SIGKILL);
    waitpid(solve, nullptr, 0);
    ASSERT_TRUE(started) << "the solve never had its two workers running";

    bool ended = WaitFor(30, [&] { return std::none_of(workers.begin(), workers.end(), Running); });
    for (pid_t worker : workers)
        if (Running(worker))
            kill(worker, SIGKILL);
    EXPECT_TRUE(ended) << "a worker flew on after its solve was killed";
}

}
}
