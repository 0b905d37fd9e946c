/*
 * Spreads a list of flights over forked processes and gathers their outcomes in the order of the
 * list. The table is mapped before the fork, so parent and workers see the same counters and
 * outcomes. Workers draw batches until the list runs out, while the parent polls for progress and
 * for ended workers, then copies the table into the result. With one job the same loop runs in the
 * calling process.
 */
#include "leveltools/SweepWorkers.h"
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brimoza {

namespace {
constexpr std::size_t Batch = 8;
// Marks a launch without an outcome, so it must stay different from every Flight::Outcome value.
constexpr std::uint8_t NotFlown = 0xff;

// Lives in memory shared by the workers: the next launch to take, how many are done, and one
// outcome a launch.
struct SharedTable {
    std::atomic<std::size_t> next;
    std::atomic<std::size_t> done;
    // Only the first of the outcomes: the mapping is made longer than the struct to hold one byte
    // per launch.
    std::uint8_t outcomes[1];
};

// Owns the mapping. When mmap fails the table stays null, and the user has to check Table() before
// anything else.
class SharedMemory {
public:
    explicit SharedMemory(std::size_t launches)
        : m_size(sizeof(SharedTable) + launches)
    {
        // MAP_SHARED is what makes a worker's writes visible to the parent; a private mapping
        // would give each process its own copy after the fork.
        void* memory = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        m_table = new (memory) SharedTable { {}, {}, {} };
        std::memset(m_table->outcomes, NotFlown, launches);
    }
    ~SharedMemory()
    {
        if (m_table)
            munmap(m_table, m_size);
    }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    SharedTable* Table() const { return m_table; }

private:
    std::size_t m_size;
    SharedTable* m_table { nullptr };
};

void Work(LevelFlyer& flyer, const std::vector<FlightPlan>& plans, SharedTable& table,
    const std::function<void(std::size_t done)>& progress)
{
    for (;;) {
        // Each call gets a different start, so no two workers write the same outcome and no lock
        // is needed. With 20 launches the starts are 0, 8 and 16, the last batch is cut at 20, and
        // a start of 24 ends the loop.
        std::size_t first = table.next.fetch_add(Batch);
        if (first >= plans.size())
            return;
        std::size_t end = std::min(first + Batch, plans.size());
        for (std::size_t i = first; i < end; ++i) {
            table.outcomes[i] = static_cast<std::uint8_t>(flyer.Fly(plans[i]).outcome);
            table.done.fetch_add(1);
        }
        if (progress)
            progress(table.done.load());
    }
}

// A worker ends with the process that started it, however that ends (a kill -9 included): left
// behind, it would fly on for nobody at a whole core. The parent may have gone before the worker
// asked to be told, and then the worker has already been handed to another.
void EndWithParent(pid_t parent)
{
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(1);
}

std::string DescribeEnd(int status)
{
    if (WIFSIGNALED(status))
        return std::string("a worker was stopped by signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "a worker ended with exit code " + std::to_string(WEXITSTATUS(status));
}
}

int AvailableCores()
{
    cpu_set_t set;
    // The affinity mask counts only the cores this process is allowed to run on. The fallback may
    // report 0, hence the minimum of 1.
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

SweepResult FlyAll(LevelFlyer& flyer, const std::vector<FlightPlan>& plans, int jobs,
    const std::function<void(std::size_t done)>& progress)
{
    SweepResult result;
    SharedMemory memory(plans.size());
    SharedTable* table = memory.Table();
    if (!table) {
        result.error = std::string("no shared memory for the workers: ") + std::strerror(errno);
        return result;
    }
    // Allows no more workers than there are full batches: 20 launches and 8 jobs give 2 workers.
    // An empty list gives 1 and so never forks.
    jobs = static_cast<int>(std::clamp<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), 1, std::max<std::size_t>(plans.size() / Batch, 1)));
    if (jobs == 1) {
        Work(flyer, plans, *table, progress);
    } else {
        std::vector<pid_t> workers;
        pid_t parent = getpid();
        for (int job = 0; job < jobs; ++job) {
            pid_t pid = fork();
            if (pid == 0) {
                EndWithParent(parent);
                Work(flyer, plans, *table, {});
                // _exit skips the exit handlers and stream buffers copied from the parent, which
                // would otherwise run or be written a second time.
                _exit(0);
            }
            if (pid < 0) {
                // The workers already running fly everything between them.
                if (workers.empty()) {
                    result.error = std::string("could not start a worker: ") + std::strerror(errno);
                    return result;
                }
                break;
            }
            workers.push_back(pid);
        }
        std::size_t running = workers.size();
        while (running > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            progress(table->done.load());
            for (pid_t& pid : workers) {
                int status = 0;
                // WNOHANG keeps the loop moving so progress goes on. A collected worker's entry
                // becomes 0 and is skipped from then on.
                if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid)
                    continue;
                pid = 0;
                --running;
                if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && result.error.empty())
                    result.error = DescribeEnd(status);
            }
        }
    }
    progress(table->done.load());
    result.outcomes.reserve(plans.size());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        // A worker that dies takes the rest of its batch with it, since the counter never hands
        // out a launch twice. Outcomes are then dropped as a whole, and an earlier error about the
        // worker is kept as the likelier cause.
        if (table->outcomes[i] == NotFlown) {
            if (result.error.empty())
                result.error = "some launches were not flown";
            result.outcomes.clear();
            return result;
        }
        result.outcomes.push_back(static_cast<Flight::Outcome>(table->outcomes[i]));
    }
    return result;
}

}
