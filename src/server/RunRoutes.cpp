#include "server/ApiServer.h"
#include "replay/Replay.h"
#include <algorithm>
#include <cstdlib>

namespace brimoza::server {

namespace {
const std::string RunsPath = "/v1/players/([0-9a-f]{32})/runs";
constexpr std::size_t LongestKey = 64;
// What one submission may cost a verifier: a run of every level takes 64 attempts and some 16,000
// steps, and a run with restarts a few times that. An attempt that never ends is flown for half a
// minute of game time all the same, so its count is bounded as well as their steps.
constexpr std::size_t MostRunAttempts = 256;
constexpr std::int64_t MostRunSteps = 180'000;   // an hour of game time

// Why the run is more than a verifier plays, or empty.
std::string TooLong(const Replay& replay)
{
    if (replay.attempts.size() > MostRunAttempts)
        return "a run holds at most " + std::to_string(MostRunAttempts) + " attempts, not " + std::to_string(replay.attempts.size());
    std::int64_t steps = 0;
    for (const ReplayAttempt& attempt : replay.attempts)
        steps += attempt.endStep;
    if (steps > MostRunSteps)
        return "a run lasts at most " + std::to_string(MostRunSteps) + " steps (an hour of play), not " + std::to_string(steps);
    return {};
}

bool IsKey(const std::string& key)
{
    return !key.empty() && key.size() <= LongestKey && std::all_of(key.begin(), key.end(), [](char letter) {
        return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9') || letter == '-'
            || letter == '_' || letter == '.';
    });
}

bool IsPlayerId(const std::string& id)
{
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char digit) { return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'); });
}

Json TableRow(const RankedRun& row)
{
    return Json { { "rank", row.rank }, { "name", row.name ? Json(*row.name) : Json(nullptr) }, { "time", ClockTextOfSteps(row.clockSteps) },
        { "clockSteps", row.clockSteps } };
}

// The player's place on the table, from their best ranked run; none before they have one.
std::optional<std::int64_t> PlaceOf(const std::vector<RankedRun>& rows, const std::string& playerId)
{
    for (const RankedRun& row : rows)
        if (row.playerId == playerId)
            return row.rank;
    return std::nullopt;
}
}

Json ApiServer::RunAnswer(const StoredRun& run)
{
    if (!run.ranked)
        return Json { { "error", "run_refused" }, { "message", run.reason }, { "run", run.number }, { "ranked", false } };
    std::optional<std::int64_t> place = PlaceOf(m_database.Leaderboard(0, run.playerId, 0), run.playerId);
    return Json { { "run", run.number }, { "ranked", true }, { "levelsWon", run.levelsWon }, { "clockSteps", run.clockSteps },
        { "time", ClockTextOfSteps(run.clockSteps) }, { "rank", place ? Json(*place) : Json(nullptr) } };
}

void ApiServer::AddRunRoutes()
{
    // A run is verified before it is stored, and the answer waits for it: a run of every level plays
    // back in well under a second. The key is stored with the run, unique for its player, so a retry
    // (on this node or another, even while the first is still verifying) is answered with what was
    // stored first and never counted twice.
    m_http.Post(RunsPath, [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<StoredPlayer> player = Authorized(request, response);
        if (!player)
            return;
        std::string key = request.get_header_value("Idempotency-Key");
        if (!IsKey(key))
            return Refuse(response, 400, "bad_key",
                "send \"Idempotency-Key: KEY\", 1 to " + std::to_string(LongestKey) + " letters, digits, '-', '_' or '.', the same on every retry");
        auto answerStored = [&](const StoredRun& stored) {
            if (stored.replay != request.body)
                return Refuse(response, 409, "key_reused", "this key was sent with another run; give each run a key of its own");
            Answer(response, stored.ranked ? 201 : 422, RunAnswer(stored));
        };
        if (std::optional<StoredRun> stored = m_database.FindRun(player->id, key))
            return answerStored(*stored);
        ReplayRead read = ReadReplay(request.body);
        if (!read.replay)
            return Refuse(response, 400, "bad_replay", "the replay is refused: " + read.refusal);
        if (std::string tooLong = TooLong(*read.replay); !tooLong.empty())
            return Refuse(response, 400, "run_too_long", tooLong);
        std::optional<std::future<RunVerdict>> pending = m_verifiers.Submit(request.body);
        if (!pending) {
            response.set_header("Retry-After", "1");
            return Refuse(response, 503, "busy", "every verifier is busy; send the run again in a moment, with the same key");
        }
        RunVerdict verdict;
        try {
            verdict = pending->get();
        } catch (const VerifierError& error) {
            m_log.Write(request.method + " " + request.path + ": " + error.what());
            return Refuse(response, 503, "verifier_failed", "the run could not be verified; send it again, with the same key");
        }
        StoredRun run { 0, player->id, key, request.body, verdict.ranked, verdict.levelsWon, verdict.clockSteps, verdict.reason };
        if (std::optional<std::int64_t> number = m_database.AddRun(run)) {
            run.number = *number;
            return answerStored(run);
        }
        std::optional<StoredRun> first = m_database.FindRun(player->id, key);
        if (!first)
            throw DatabaseError("a run's key was taken, yet no run has it");
        answerStored(*first);
    });

    m_http.Get("/v1/leaderboard", [this](const httplib::Request& request, httplib::Response& response) {
        std::string playerId = request.get_param_value("player");
        if (request.has_param("player") && !IsPlayerId(playerId))
            return Refuse(response, 400, "bad_player", "player= takes a player's id, 32 hex digits");
        std::vector<RankedRun> rows = m_database.Leaderboard(m_settings.leaderboardTop, playerId, m_settings.leaderboardNeighbours);
        Json top = Json::array();
        for (const RankedRun& row : rows)
            if (row.rank <= m_settings.leaderboardTop)
                top.push_back(TableRow(row));
        Json own = nullptr;
        if (std::optional<std::int64_t> place = PlaceOf(rows, playerId)) {
            Json around = Json::array();
            for (const RankedRun& row : rows)
                if (std::abs(row.rank - *place) <= m_settings.leaderboardNeighbours)
                    around.push_back(TableRow(row));
            own = Json { { "rank", *place }, { "around", around } };
        }
        Answer(response, 200, Json { { "top", top }, { "player", own } });
    });
}

}
