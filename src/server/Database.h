#pragma once
// What the server keeps, behind one small interface with two stores: SQLite in one file for a single
// server, PostgreSQL for several server nodes sharing one database. Every call is one transaction;
// calls may come from many request threads at once. A store that fails throws DatabaseError, which
// the API answers with 503 and a log line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimoza::server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StoredPlayer {
    std::string id;
    std::string salt;         // hex, per player
    std::string secretHash;   // hex: the secret hashed with the salt; the secret itself is never kept
    std::optional<std::string> name;
};

// A player's progress as the server keeps it: the record's JSON text and the revision it is at,
// counted from 1 for the first record stored.
struct StoredProgress {
    std::int64_t revision { 0 };
    std::string record;
};

// A submitted speed run as the server keeps it, ranked or refused: a retry with its idempotency key
// (unique per player) is answered from here, so it is counted once whichever node took it first.
struct StoredRun {
    std::int64_t number { 0 };   // given by the store, in the order runs were stored
    std::string playerId;
    std::string key;
    std::string replay;   // the replay's text as submitted
    bool ranked { false };
    int levelsWon { 0 };
    int clockSteps { 0 };   // the run's fixed steps on the speed-run clock, as the verifier played them
    std::string reason;     // a refused run's: why
};

// A player's best ranked run and its place on the table.
struct RankedRun {
    std::int64_t rank { 0 };
    std::string playerId;
    std::optional<std::string> name;
    int clockSteps { 0 };
};

// The leaderboard's one query, in SQL that both stores read alike: $1 the top, $2 the asking player,
// $3 the neighbours (first named in that order, as SQLite numbers them).
inline constexpr const char* LeaderboardQuery = R"(
WITH best AS (
    SELECT player_id, clock_steps, number,
           ROW_NUMBER() OVER (PARTITION BY player_id ORDER BY clock_steps, number) AS nth
    FROM runs WHERE ranked = 1
), placed AS (
    SELECT best.player_id, players.name, best.clock_steps,
           ROW_NUMBER() OVER (ORDER BY best.clock_steps, best.number) AS place
    FROM best JOIN players ON players.id = best.player_id WHERE best.nth = 1
)
SELECT place, player_id, name, clock_steps FROM placed
WHERE place <= $1 OR ABS(place - (SELECT place FROM placed WHERE player_id = $2)) <= $3
ORDER BY place
)";

class Database {
public:
    virtual ~Database() = default;

    virtual void AddPlayer(const StoredPlayer& player) = 0;
    virtual std::optional<StoredPlayer> FindPlayer(const std::string& id) = 0;
    // False, changing nothing, when another player's name has the same `nameKey`.
    virtual bool SetName(const std::string& id, const std::string& name, const std::string& nameKey) = 0;

    virtual std::optional<StoredProgress> FindProgress(const std::string& playerId) = 0;
    // Stores `next` only while the stored revision is still `expectedRevision` (0: none stored yet),
    // so that of two requests merging into the same revision, one on each server node, the second
    // is told to merge again instead of writing over the first.
    virtual bool ReplaceProgress(const std::string& playerId, std::int64_t expectedRevision, const StoredProgress& next) = 0;

    // The run's number, or none, storing nothing, when the player already has a run with its key.
    virtual std::optional<std::int64_t> AddRun(const StoredRun& run) = 0;
    virtual std::optional<StoredRun> FindRun(const std::string& playerId, const std::string& key) = 0;
    // Each player's best ranked run counts once: the fewest clock steps, the earlier run on a tie.
    // The ranks 1 to `top`, and those within `neighbours` of `playerId`'s, in the order of rank.
    virtual std::vector<RankedRun> Leaderboard(int top, const std::string& playerId, int neighbours) = 0;

    // Where the data is, for the server's first log line: a file, or a database without its password.
    virtual std::string Describe() const = 0;
};

}
