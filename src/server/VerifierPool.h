#pragma once
// The verifiers: a few worker threads, each with a verifier process of its own (this program run as
// `brimoza-server --verifier`), which plays submitted runs through the real game. The game keeps one
// runtime a process, so verifying side by side takes processes; a verifier that dies takes only the
// run it was playing with it, and the next run gets a fresh one. Runs wait in a bounded queue.
#include "server/RunVerdict.h"
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace brimoza::server {

struct VerifierError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct VerifierSettings {
    std::filesystem::path program { "/proc/self/exe" };     // a brimoza-server
    std::filesystem::path assetDir { BRIMOZA_ASSET_DIR };   // the levels runs are played on
    int workers { 2 };
    std::size_t queue { 32 };   // runs waiting for a verifier, past which a submission is told to retry
};

// One verifier process, started on construction and ended (killed) with the object.
class VerifierProcess {
public:
    explicit VerifierProcess(const VerifierSettings& settings);
    ~VerifierProcess();
    VerifierProcess(const VerifierProcess&) = delete;
    VerifierProcess& operator=(const VerifierProcess&) = delete;

    // Throws VerifierError when the process cannot be spoken to or answers nonsense.
    RunVerdict Verify(const std::string& replay);

private:
    pid_t m_pid { -1 };
    int m_toChild { -1 };
    int m_fromChild { -1 };
    std::string m_unread;   // what the process wrote past its last answer's line
};

class VerifierPool {
public:
    explicit VerifierPool(VerifierSettings settings);
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // The verdict to come, or none when the queue is full. The future throws VerifierError when the
    // run's verifier failed.
    std::optional<std::future<RunVerdict>> Submit(std::string replay);

private:
    struct Job {
        std::string replay;
        std::promise<RunVerdict> verdict;
    };
    void Work();

    VerifierSettings m_settings;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping { false };
    std::vector<std::thread> m_workers;
};

}
