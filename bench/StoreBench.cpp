#include "core/store/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <random>
#include <string>

namespace brimoza {
namespace {

namespace fs = std::filesystem;

// ~120 bytes: the size of a level's saved summary, the largest value the game writes often.
const std::string LevelSummary =
    R"({"level":12,"stars":3,"best_ms":48213,"moves":174,"unlocked":["forest","harbor"],"last_played":"2024-05-01T10:22:31Z"})";

// A folder under the system temp directory, removed with everything in it.
class TempFolder {
public:
    TempFolder()
        : m_path(fs::temp_directory_path() / ("brimoza-bench-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// A real file store, so every write pays the actual SQLite commit.
struct FileStore {
    TempFolder folder;   // declared first: outlives the store that writes in it
    std::string failure;
    KeyValueStore store { folder.Path() / "prefs.sqlite", [this](const std::string& message) { failure = message; } };

    // A store that fell back to memory would time map inserts, not writes.
    void SkipIfMemoryOnly(benchmark::State& state) const
    {
        if (!store.IsPersistent()) state.SkipWithError(failure.c_str());
    }
};

void SetIntOnFile(benchmark::State& state)
{
    FileStore file;
    int value = 0;
    for (auto _ : state) file.store.SetInt("level.12.best_ms", ++value);
    file.SkipIfMemoryOnly(state);
}

void SetJsonStringOnFile(benchmark::State& state)
{
    FileStore file;
    for (auto _ : state) file.store.SetString("level.12.summary", LevelSummary);
    file.SkipIfMemoryOnly(state);
}

// Target: under 0.1 ms median per write.
BENCHMARK(SetIntOnFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SetJsonStringOnFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}   // namespace
}   // namespace brimoza
