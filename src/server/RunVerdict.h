#pragma once
// Whether a submitted speed run is ranked: its replay played again through the real game, every
// attempt reproducing, and every level of this build won in order since the run's latest restart.
// Its time is the verifier's count of the clock's fixed steps, never a figure the device claims.
#include <cstdio>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace brimoza {
class LevelFlyer;
}

namespace brimoza::server {

struct RunVerdict {
    bool ranked { false };
    std::string reason;   // a refused run's: why
    int levelsWon { 0 };
    int clockSteps { 0 };
};

RunVerdict JudgeRun(LevelFlyer& flyer, const std::vector<std::filesystem::path>& levelFiles, const std::string& replayText);

// The verdict as one line of JSON, as a verifier process answers it, and back.
std::string VerdictLine(const RunVerdict& verdict);
std::optional<RunVerdict> ReadVerdictLine(const std::string& line);

// `brimoza-server --verifier`: reads replays from `in`, each as its length in bytes on a line and
// then the bytes, and answers each with its verdict's line on `out`, until `in` ends.
int ServeVerifications(const std::filesystem::path& assetDir, std::istream& in, std::FILE* out);

// A time on the speed-run clock as the game shows it, e.g. "1 : 15 : 250".
std::string ClockTextOfSteps(int clockSteps);

}
