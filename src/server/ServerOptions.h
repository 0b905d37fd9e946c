#pragma once
// brimoza-server's command line.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace brimoza::server {

struct ServerOptions {
    std::filesystem::path dataFolder;   // the SQLite store's folder, when no database address is given
    std::string databaseUrl;            // postgresql://... or postgres://...; empty for SQLite
    std::string host { "127.0.0.1" };
    int port { 8765 };
    int requestsPerAddressPerMinute { 600 };
    int requestsPerPlayerPerMinute { 120 };
    std::filesystem::path assetDir;   // the levels runs are verified on
    int verifiers { 2 };
    int verifyQueue { 32 };
    bool verifier { false };   // run as one of a server's verifier processes
    bool help { false };
};

inline constexpr const char* ServerUsage =
    "usage: brimoza-server [--data DIR | --database postgresql://...] [--listen HOST:PORT]\n"
    "                      [--address-limit N] [--player-limit N]\n"
    "                      [--assets DIR] [--verifiers N] [--verify-queue N]\n"
    "  --data DIR         keep players and progress in DIR/server.sqlite\n"
    "                     (default $XDG_DATA_HOME/brimoza-server, or ~/.local/share/brimoza-server)\n"
    "  --database URL     keep them in PostgreSQL instead, shared by every node given the same URL\n"
    "  --listen HOST:PORT where to answer (default 127.0.0.1:8765; port 0 takes any free port)\n"
    "  --address-limit N  requests a minute from one address (default 600)\n"
    "  --player-limit N   requests a minute for one player (default 120)\n"
    "  --assets DIR       the game's assets, whose levels speed runs are played on (default\n"
    "                     $BRIMOZA_ASSETS, or the build's assets folder)\n"
    "  --verifiers N      speed runs verified side by side, each by a process of its own (default 2)\n"
    "  --verify-queue N   runs that may wait for a verifier before a submission is told to retry\n"
    "                     (default 32)\n";

// The options, or what is wrong with the command line.
std::variant<ServerOptions, std::string> ReadServerOptions(const std::vector<std::string>& arguments);

}
