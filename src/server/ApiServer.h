#pragma once
// The JSON API over HTTP/1.1, version 1 (/v1/...). Every answer is JSON; every failure is a 4xx or
// 5xx with {"error": CODE, "message": TEXT}, and a request that fails changes nothing. Requests are
// bounded before they reach a route: the body's size, how deep its JSON nests, and how many a
// minute come from one address and, once it has proved who it is, from one player.
//
// Routes (PlayerRoutes.cpp, ProgressRoutes.cpp, RunRoutes.cpp):
//   POST /v1/players                        a new anonymous player: its id and secret
//   GET  /v1/players/ID                     the player's id and name          (the player's secret)
//   PUT  /v1/players/ID/name                {"name": ...}: the name, made unique (the player's secret)
//   GET  /v1/players/ID/progress            the record and its revision       (the player's secret)
//   PUT  /v1/players/ID/progress            a device's record merged in        (the player's secret)
//   POST /v1/players/ID/runs                a speed run's replay, verified     (the player's secret and
//                                           an Idempotency-Key)
//   GET  /v1/leaderboard[?player=ID]        the best verified runs, and the player's place among them
// A player's secret goes in "Authorization: Bearer SECRET".
#include "progress/JsonRecord.h"
#include "server/Database.h"
#include "server/RateLimiter.h"
#include "server/ServerLog.h"
#include "server/VerifierPool.h"
#include <atomic>
#include <httplib.h>
#include <optional>

namespace brimoza::server {

struct ApiSettings {
    std::size_t mostBodyBytes { 16 * 1024 };
    int requestsPerAddressPerMinute { 600 };
    int requestsPerPlayerPerMinute { 120 };
    RateLimiter::Clock clock { std::chrono::steady_clock::now };
    // A speed run of every level is some 11 KiB of replay; one of the most attempts a replay may
    // hold, about 180 KiB.
    std::size_t mostRunBytes { 256 * 1024 };
    int leaderboardTop { 100 };
    int leaderboardNeighbours { 2 };   // shown on each side of the asking player's place
    VerifierSettings verifiers {};
};

class ApiServer {
public:
    ApiServer(Database& database, ServerLog& log, ApiSettings settings = {});

    // Binds to `host` and `port` (0 for any free port) and returns the port; throws when it cannot.
    int Bind(const std::string& host, int port);
    // Answers requests until Stop() is called, from any thread, also before Run() has begun.
    void Run();
    void Stop();

private:
    void AddBounds();
    void AddPlayerRoutes();
    void AddProgressRoutes();
    void AddRunRoutes();

    // The path's player when the request's bearer secret is theirs and they are within their rate;
    // otherwise the refusal (401 or 429) is written and none is returned.
    std::optional<StoredPlayer> Authorized(const httplib::Request& request, httplib::Response& response);
    // The body as JSON, or none with a 400 (or 413, over the body's bound) written.
    std::optional<Json> JsonBody(const httplib::Request& request, httplib::Response& response);
    // The answer to a run as stored, for its first submission and every retry alike.
    Json RunAnswer(const StoredRun& run);

    Database& m_database;
    ServerLog& m_log;
    ApiSettings m_settings;
    RateLimiter m_perAddress;
    RateLimiter m_perPlayer;
    VerifierPool m_verifiers;
    httplib::Server m_http;
    std::atomic<bool> m_runStarted { false };
    std::atomic<bool> m_runEnded { false };
    std::atomic<bool> m_stopAsked { false };
};

// The answer's status with {"error": code, "message": message}.
void Refuse(httplib::Response& response, int status, const std::string& code, const std::string& message);
void Answer(httplib::Response& response, int status, const Json& body);

}
