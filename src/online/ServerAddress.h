#pragma once
// Where the game's server answers: `--server URL` on the command line, or else the data folder's
// server.json ({"server": "http://HOST:PORT"}). With neither, Connect says that no server is set.
#include <filesystem>
#include <optional>
#include <string>

namespace brimoza {

struct ServerSetting {
    std::optional<std::string> url;   // e.g. "http://127.0.0.1:8765", without the API's /v1
    std::string problem;              // why a server.json that is there was not used
};

constexpr const char* ServerFileName = "server.json";

// Given by the command line for this run, or none to read the data folder.
void UseServerFromCommandLine(std::optional<std::string> url);

ServerSetting ConfiguredServer(const std::optional<std::filesystem::path>& dataDir);

// None when the address is one the game can talk to; otherwise what is wrong with it.
std::optional<std::string> ServerUrlProblem(const std::string& url);

}
