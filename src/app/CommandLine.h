#pragma once
#include "app/PrefsCommand.h"
#include "leveltools/Solver.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimoza {

struct CommandLine {
    enum class Mode {
        Play,
        Headless,
        Prefs,
        CheckLevels,
        Solve,
        Replay,
        Help
    };
    Mode mode { Mode::Play };
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path script;
    std::optional<std::string> server;   // the game's server, over the data folder's server.json
    PrefsRequest prefs;
    bool writeHints { false };                        // check-levels: record each hint's flight into its level file
    std::optional<std::filesystem::path> replayDir;   // check-levels: write each hint's replay there
    SolveRequest solve;
    std::filesystem::path replayFile;   // replay: the replay to play again
    bool json { false };                // replay: the report as JSON
};

struct ParsedCommandLine {
    CommandLine options;
    std::string error;   // empty when the arguments made sense
};

// The arguments after the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string_view Usage();

}
