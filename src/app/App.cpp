#include "app/App.h"
#include "app/CommandLine.h"
#include "app/GameDataFolder.h"
#include "app/WindowedLoop.h"
#include "core/Runtime.h"
#include "headless/ScenarioRunner.h"
#include "leveltools/LevelCheck.h"
#include "leveltools/ReplayCheck.h"
#include "leveltools/Solver.h"
#include "online/ServerAddress.h"
#include "scenes/GameScenes.h"
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>

namespace brimoza {

namespace {
// BRIMOZA_ASSETS lets an installed or relocated game find its assets without a rebuild.
std::optional<std::filesystem::path> AssetFolder(std::ostream& err)
{
    const char* chosen = std::getenv("BRIMOZA_ASSETS");
    std::filesystem::path folder = chosen && *chosen ? chosen : BRIMOZA_ASSET_DIR;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return folder;
    err << "The game's assets are missing: " << folder.string()
        << " is not a folder (set BRIMOZA_ASSETS to the assets folder)\n";
    return std::nullopt;
}

// The game from boot on a runtime over the data folder; `drive` runs it and gives the exit code.
int RunGame(const CommandLine& options, bool headless, std::ostream& err, const std::function<int(Runtime&)>& drive)
{
    // The lock is taken before the runtime opens the store and released only after it has closed it.
    GameDataFolder folder = OpenGameDataFolder(options.dataDir, err);
    std::optional<std::filesystem::path> assets = AssetFolder(err);
    if (folder.inUse || !assets)
        return 1;
    // On the heap: in a browser `drive` never returns, and the stack it was called from is reused.
    UseServerFromCommandLine(options.server);
    auto runtime = std::make_unique<Runtime>(
        RuntimeConfig { .dataDir = folder.dataDir, .assetDir = *assets, .echoLog = headless, .headless = headless });
    StartGame(*runtime);
    return drive(*runtime);
}

int Play(const CommandLine& options, std::ostream& err)
{
    return RunGame(options, false, err, [](Runtime& runtime) { return RunWindowed(runtime); });
}

int Headless(const CommandLine& options, std::ostream& out, std::ostream& err)
{
    ScenarioScript script = ScenarioScript::Load(options.script);
    if (!script.IsValid()) {
        for (const std::string& error : script.Errors())
            err << error << '\n';
        return 2;
    }
    return RunGame(options, true, err, [&](Runtime& runtime) { return ScenarioRunner(runtime, out, err).Run(script); });
}

int Prefs(const CommandLine& options, std::ostream& out, std::ostream& err)
{
    std::optional<std::filesystem::path> folder = options.dataDir ? options.dataDir : DefaultDataFolder();
    if (!folder) {
        err << "There is no home folder to find the data folder in; pass --data-dir DIR\n";
        return 1;
    }
    return RunPrefsCommand(*folder, options.prefs, out, err);
}

int Run(const CommandLine& options, std::ostream& out, std::ostream& err)
{
    if (options.mode == CommandLine::Mode::Help) {
        out << Usage();
        return 0;
    }
    if (options.mode == CommandLine::Mode::Headless)
        return Headless(options, out, err);
    if (options.mode == CommandLine::Mode::Prefs)
        return Prefs(options, out, err);
    if (options.mode == CommandLine::Mode::CheckLevels) {
        std::optional<std::filesystem::path> assets = AssetFolder(err);
        return assets ? RunLevelCheck(*assets, options.writeHints, out, options.replayDir) : 1;
    }
    if (options.mode == CommandLine::Mode::Replay) {
        std::optional<std::filesystem::path> assets = AssetFolder(err);
        return assets ? RunReplay(*assets, options.replayFile, options.json, out, err) : 1;
    }
    if (options.mode == CommandLine::Mode::Solve) {
        std::optional<std::filesystem::path> assets = AssetFolder(err);
        return assets ? RunSolve(*assets, options.solve, out, err) : 1;
    }
    return Play(options, err);
}
}

int RunBrimoza(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        err << "brimoza: " << parsed.error << "\n\n"
            << Usage();
        return 2;
    }
    // Whatever escapes the game is reported as such rather than ending the process unexplained.
    try {
        return Run(parsed.options, out, err);
    } catch (const std::exception& error) {
        err << "brimoza stopped on an unexpected error: " << error.what() << '\n';
        return 1;
    }
}

}
