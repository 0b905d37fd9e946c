/*
 * Finds the server's address for this run. One from the command line wins and is returned as
 * given, without a look at the data folder; otherwise server.json is read, parsed and checked by
 * ServerUrlProblem. A missing folder or file gives neither address nor problem, while a file that
 * cannot be used gives a problem that names it.
 */
#include "online/ServerAddress.h"
#include "core/JsonSyntax.h"
#include "core/platform/TextFile.h"
#include <nlohmann/json.hpp>

namespace brimoza {

namespace {
std::optional<std::string> g_commandLineServer;

constexpr std::string_view Scheme = "http://";
}

void UseServerFromCommandLine(std::optional<std::string> url) { g_commandLineServer = std::move(url); }

// TLS is the reverse proxy's: the game speaks plain HTTP to it or to a server on the same machine.
std::optional<std::string> ServerUrlProblem(const std::string& url)
{
    if (url.rfind(Scheme, 0) != 0)
        return "\"" + url + "\" does not start with http://";
    std::string rest = url.substr(Scheme.size());
    if (rest.empty() || rest.front() == '/' || rest.front() == ':')
        return "\"" + url + "\" names no host";
    // Even a lone slash at the end counts as a path and is refused.
    if (rest.find('/') != std::string::npos)
        return "\"" + url + "\" has a path; give only http://HOST:PORT";
    return std::nullopt;
}

ServerSetting ConfiguredServer(const std::optional<std::filesystem::path>& dataDir)
{
    if (g_commandLineServer)
        return { g_commandLineServer, {} };
    if (!dataDir)
        return {};
    const std::filesystem::path file = *dataDir / ServerFileName;
    std::error_code error;
    // A link whose target is gone still counts as there, so it ends in a reported read error and
    // not in silence.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        return {};
    TextFileRead read = ReadTextFile(file);
    if (!read.text)
        return { std::nullopt, file.string() + " " + read.error };
    JsonRead<nlohmann::json> json = ReadJson(*read.text);
    if (!json.value)
        return { std::nullopt, file.string() + " " + json.problem };
    // JSON that is not an object gets end here, so it fails the same test as a missing key, before
    // server is dereferenced.
    auto server = json.value->is_object() ? json.value->find("server") : json.value->end();
    if (server == json.value->end() || !server->is_string())
        return { std::nullopt, file.string() + ": \"server\" must be a text such as \"http://127.0.0.1:8765\"" };
    std::string url = server->get<std::string>();
    if (std::optional<std::string> problem = ServerUrlProblem(url))
        return { std::nullopt, file.string() + ": " + *problem };
    return { url, {} };
}

}
