/*
 * Gives a test a scratch folder, builds headless runtime configurations with or without a data
 * folder, and advances a runtime in fixed steps. The path of a `TempFolder` can be passed to
 * `ConfigFor`, and both run helpers end in `RunFrame` with the same step, so simulated time
 * depends on the frame count alone.
 */
#pragma once
// Shared helpers for tests that run the real runtime on the virtual clock.
#include "core/Runtime.h"
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace brimoza::testing {

constexpr double Frame = 1.0 / 60;

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() / ("brimoza-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Replaces the folder's mode, so one left without write permission can still be emptied;
        // the error code keeps the destructor from throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(m_path / name) << text; }

private:
    std::filesystem::path m_path;
};

inline RuntimeConfig ConfigFor(const std::filesystem::path& dataDir)
{
    return RuntimeConfig { .dataDir = dataDir, .assetDir = BRIMOZA_ASSET_DIR, .echoLog = false, .headless = true };
}

inline RuntimeConfig InMemoryConfig()
{
    return RuntimeConfig { .dataDir = std::nullopt, .assetDir = BRIMOZA_ASSET_DIR, .echoLog = false, .headless = true };
}

inline void RunFrames(Runtime& runtime, int frames)
{
    for (int i = 0; i < frames; ++i)
        runtime.RunFrame(Frame);
}

// Adding 0.5 before the cast rounds to the nearest frame: 0.02 s gives 1.7, so one frame.
inline void RunSeconds(Runtime& runtime, double seconds) { RunFrames(runtime, static_cast<int>(seconds * 60 + 0.5)); }

}
