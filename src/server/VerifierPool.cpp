/*
 * Runs submitted replays through child processes and hands their verdicts back as futures. Submit
 * puts a job with its promise in a bounded queue; worker threads take jobs from the front, write
 * the replay to their own child's standard input and read one line back from its standard output.
 * The queue and the stopping flag are shared under one lock, while each child belongs to a single
 * worker and needs none. A VerifierError drops the child and reaches the caller through the
 * future.
 */
#include "server/VerifierPool.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brimoza::server {

namespace {
// A verdict is a line of a few hundred bytes; a process writing far more without an end of line is
// not a verifier.
constexpr std::size_t LongestVerdictLine = 64 * 1024;

std::string SystemError(const std::string& doing) { return "verifier: " + doing + ": " + std::strerror(errno); }

void WriteAll(int fd, const std::string& bytes)
{
    // A write may take only part of the bytes, so each turn goes on from what has been written.
    for (std::size_t written = 0; written < bytes.size();) {
        ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw VerifierError(SystemError("sending a replay"));
        written += static_cast<std::size_t>(count);
    }
}
}

VerifierProcess::VerifierProcess(const VerifierSettings& settings)
{
    // Both pipes close on exec, so that no other verifier inherits them and each sees its end.
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        throw VerifierError(SystemError("making a pipe"));
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        // The destructor does not run when a constructor throws, so the first pipe is closed here.
        close(toChild[0]);
        close(toChild[1]);
        throw VerifierError(SystemError("making a pipe"));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not close on exec, so the child keeps just these two ends.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::string program = settings.program.string();
    std::string assets = settings.assetDir.string();
    std::vector<char*> arguments { program.data(), const_cast<char*>("--verifier"), const_cast<char*>("--assets"), assets.data(), nullptr };
    int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the child's ends too, a dead child would show neither as an end of
    // file nor as a failed write.
    close(toChild[0]);
    close(fromChild[1]);
    // posix_spawn returns its error number, hence strerror on the result and not on errno.
    if (spawned != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        throw VerifierError("verifier: cannot start " + program + ": " + std::strerror(spawned));
    }
    m_toChild = toChild[1];
    m_fromChild = fromChild[0];
}

VerifierProcess::~VerifierProcess()
{
    close(m_toChild);
    close(m_fromChild);
    // Killing first keeps waitpid from blocking on a busy child; waitpid then reaps it, so no
    // zombie is left.
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

RunVerdict VerifierProcess::Verify(const std::string& replay)
{
    // The byte count goes first because a replay may hold line ends itself: "ab\nc" is sent as
    // "4\nab\nc".
    WriteAll(m_toChild, std::to_string(replay.size()) + "\n" + replay);
    std::size_t endOfLine;
    while ((endOfLine = m_unread.find('\n')) == std::string::npos) {
        if (m_unread.size() > LongestVerdictLine)
            throw VerifierError("verifier: its answer has no end");
        char buffer[4096];
        ssize_t count = read(m_fromChild, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw VerifierError(SystemError("reading its verdict"));
        if (count == 0)
            throw VerifierError("verifier: the process ended before it answered");
        m_unread.append(buffer, static_cast<std::size_t>(count));
    }
    std::string line = m_unread.substr(0, endOfLine);
    // Bytes after the line end stay for the next call: "abc\nde" gives "abc" and keeps "de".
    m_unread.erase(0, endOfLine + 1);
    std::optional<RunVerdict> verdict = ReadVerdictLine(line);
    if (!verdict)
        throw VerifierError("verifier: its answer is not a verdict");
    return *verdict;
}

VerifierPool::VerifierPool(VerifierSettings settings)
    : m_settings(std::move(settings))
{
    // A verifier that died leaves its pipe without a reader: writing to it must fail, not end us.
    std::signal(SIGPIPE, SIG_IGN);
    for (int i = 0; i < m_settings.workers; ++i)
        m_workers.emplace_back([this] { Work(); });
}

VerifierPool::~VerifierPool()
{
    {
        // Set under the lock, or a worker between its check and its sleep could miss the wake-up.
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    // The workers have been joined, so no lock is needed; without this the waiting futures would
    // throw broken_promise.
    for (Job& job : m_jobs)
        job.verdict.set_exception(std::make_exception_ptr(VerifierError("verifier: the server is stopping")));
}

std::optional<std::future<RunVerdict>> VerifierPool::Submit(std::string replay)
{
    std::future<RunVerdict> verdict;
    {
        std::lock_guard lock(m_lock);
        // Only waiting jobs count: with a queue of 32 and 2 workers, 34 runs can be unfinished.
        if (m_jobs.size() >= m_settings.queue)
            return std::nullopt;
        m_jobs.push_back({ std::move(replay), {} });
        // Taken before the lock is released, as a worker may then remove the job at once.
        verdict = m_jobs.back().verdict.get_future();
    }
    m_wake.notify_one();
    return verdict;
}

// Each worker starts its process on its first run, so that a server nobody sends runs to starts none.
void VerifierPool::Work()
{
    std::unique_ptr<VerifierProcess> process;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            if (!process)
                process = std::make_unique<VerifierProcess>(m_settings);
            job.verdict.set_value(process->Verify(job.replay));
        } catch (const VerifierError&) {
            // A late answer left in the old pipe would be taken for the next replay's verdict.
            process.reset();
            job.verdict.set_exception(std::current_exception());
        }
    }
}

}
