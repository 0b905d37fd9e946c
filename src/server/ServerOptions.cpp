/*
 * Reads the command line from left to right into a ServerOptions and stops at the first problem,
 * which it returns as text. An option given twice keeps its last value. Folders left out are
 * filled in after the loop, from the environment or a fallback.
 */
#include "server/ServerOptions.h"
#include <charconv>
#include <cstdlib>

namespace brimoza::server {

namespace {
// A variable that is set but empty counts as unset. With neither, the folder is relative to the
// working directory.
std::filesystem::path DefaultDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "brimoza-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brimoza-server";
    return "brimoza-server-data";
}

std::filesystem::path DefaultAssetFolder()
{
    const char* chosen = std::getenv("BRIMOZA_ASSETS");
    return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(BRIMOZA_ASSET_DIR);
}

// `number` may be overwritten even when the answer is false, as with 70000 for a port; the caller
// then returns an error and drops the options. Trailing characters, as in "80x", are refused.
bool ReadNumber(const std::string& text, int lowest, int highest, int& number)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= lowest && number <= highest;
}
}

std::variant<ServerOptions, std::string> ReadServerOptions(const std::vector<std::string>& arguments)
{
    ServerOptions options;
    bool dataGiven = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& option = arguments[at];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--verifier") {
            options.verifier = true;
            continue;
        }
        // Tested before the value, so an unknown last option is called unknown rather than short
        // of a value. The final branch below takes whatever no other branch claims, so an option
        // added here needs its own branch.
        if (option != "--data" && option != "--database" && option != "--listen" && option != "--address-limit"
            && option != "--player-limit" && option != "--assets" && option != "--verifiers" && option != "--verify-queue")
            return "unknown option " + option;
        if (at + 1 == arguments.size())
            return option + " needs a value";
        // The next argument is the value whatever it looks like: "--data --help" names a folder
        // "--help".
        const std::string& value = arguments[++at];
        if (option == "--data") {
            options.dataFolder = value;
            dataGiven = true;
        } else if (option == "--database") {
            if (!value.starts_with("postgresql://") && !value.starts_with("postgres://"))
                return "--database takes a postgresql:// address";
            options.databaseUrl = value;
        } else if (option == "--listen") {
            // The last colon splits the two, so "::1:8765" gives host "::1" and port 8765, while
            // ":8765" has no host and is refused.
            std::size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 || !ReadNumber(value.substr(colon + 1), 0, 65535, options.port))
                return "--listen takes HOST:PORT, e.g. 127.0.0.1:8765";
            options.host = value.substr(0, colon);
        } else if (option == "--assets") {
            options.assetDir = value;
        } else if (option == "--verifiers") {
            if (!ReadNumber(value, 1, 64, options.verifiers))
                return "--verifiers takes a number of verifier processes, 1 to 64";
        } else if (option == "--verify-queue") {
            if (!ReadNumber(value, 1, 100'000, options.verifyQueue))
                return "--verify-queue takes a number of waiting runs, 1 to 100000";
        } else if (!ReadNumber(value, 1, 1'000'000,
                       option == "--address-limit" ? options.requestsPerAddressPerMinute : options.requestsPerPlayerPerMinute)) {
            return option + " takes a number of requests a minute, 1 to 1000000";
        }
    }
    // Checked after the loop, so the order of the two options does not matter, and before the
    // default folder is filled in.
    if (dataGiven && !options.databaseUrl.empty())
        return "--data and --database name two stores: give one";
    if (!dataGiven)
        options.dataFolder = DefaultDataFolder();
    if (options.assetDir.empty())
        options.assetDir = DefaultAssetFolder();
    return options;
}

}
