/*
 * Keeps players, progress and runs in PostgreSQL over one connection guarded by one mutex, so
 * calls on the same object take turns. Each data method hands Run a lambda; Run takes the lock,
 * gets the connection and passes on the lambda's result, while the lambda opens its own
 * transaction. Writes take effect at commit, and the reads need none. Contention between nodes is
 * settled by the tables' unique keys and by the revision test, which the writing methods report as
 * false or none; other pqxx failures leave as DatabaseError.
 */
#include "server/PostgresDatabase.h"
#include <pqxx/pqxx>
#include <algorithm>

namespace brimoza::server {

namespace {
// Two nodes starting at once would both create the tables; the lock lets one go first.
constexpr const char* Schema = R"(
SELECT pg_advisory_xact_lock(2022);
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    salt TEXT NOT NULL,
    secret_hash TEXT NOT NULL,
    name TEXT,
    name_key TEXT UNIQUE
);
CREATE TABLE IF NOT EXISTS progress (
    player_id TEXT PRIMARY KEY REFERENCES players(id),
    revision BIGINT NOT NULL,
    record TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS runs (
    number BIGSERIAL PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players(id),
    idempotency_key TEXT NOT NULL,
    replay TEXT NOT NULL,
    ranked SMALLINT NOT NULL,
    levels_won INTEGER NOT NULL,
    clock_steps INTEGER NOT NULL,
    reason TEXT NOT NULL,
    UNIQUE (player_id, idempotency_key)
);
CREATE INDEX IF NOT EXISTS runs_by_time ON runs (ranked, clock_steps);
)";
}

std::string WithoutPassword(std::string url)
{
    // user:password@ just after the scheme.
    if (std::size_t user = url.find("://"); user != std::string::npos) {
        // In ://ann:pw@db/x the first mark is a colon and the next of @/? is an @, so pw is
        // replaced. In ://db:5432/x that next mark is a slash, so the colon began a port and the
        // text stays.
        std::size_t colon = url.find_first_of(":/@?", user + 3);
        if (colon != std::string::npos && url[colon] == ':') {
            std::size_t at = url.find_first_of("@/?", colon + 1);
            if (at != std::string::npos && url[at] == '@')
                url.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // password=... among the query's parameters.
    const std::string key = "password=";
    for (std::size_t found = url.find(key); found != std::string::npos; found = url.find(key, found + key.size())) {
        if (found == 0 || (url[found - 1] != '?' && url[found - 1] != '&'))
            continue;
        std::size_t value = found + key.size();
        // The last parameter has no & after it; find then gives npos, and min turns that into the
        // end of the text.
        std::size_t end = std::min(url.find('&', value), url.size());
        url.replace(value, end - value, "***");
    }
    return url;
}

// A dropped connection is opened again and the call tried once more: every call is one transaction,
// and the writes that a retry could repeat are guarded: a progress revision by its revision, a run by
// its idempotency key.
template <class Work>
auto PostgresDatabase::Run(Work work)
{
    // Held across both attempts, since the connection serves one transaction at a time and the
    // reset below must not pull it from under another thread.
    std::lock_guard lock(m_lock);
    for (int attempt = 1;; ++attempt) {
        try {
            return work(Connection());
        } catch (const pqxx::broken_connection& error) {
            // broken_connection is itself a pqxx::failure, so it has to be caught first. By now
            // the lambda's transaction is destroyed, and the reset makes Connection open a new
            // one.
            m_connection.reset();
            if (attempt == 2)
                throw DatabaseError("PostgreSQL at " + WithoutPassword(m_url) + " cannot be reached: " + error.what());
        } catch (const pqxx::failure& error) {
            throw DatabaseError(std::string("PostgreSQL: ") + error.what());
        }
    }
}

PostgresDatabase::PostgresDatabase(std::string url)
    : m_url(std::move(url))
{
    // The advisory lock in Schema lasts until its transaction ends, so the tables are created and
    // committed in that same one. If this fails, the constructor throws and no object exists.
    Run([](pqxx::connection& connection) {
        pqxx::work work(connection);
        work.exec(Schema);
        work.commit();
        return 0;
    });
}

PostgresDatabase::~PostgresDatabase() = default;

// Call it with m_lock held, as Run does. The reference is good until m_connection is next reset or
// replaced.
pqxx::connection& PostgresDatabase::Connection()
{
    if (!m_connection || !m_connection->is_open())
        m_connection = std::make_unique<pqxx::connection>(m_url);
    return *m_connection;
}

void PostgresDatabase::AddPlayer(const StoredPlayer& player)
{
    Run([&](pqxx::connection& connection) {
        pqxx::work work(connection);
        // name and name_key stay NULL, and a UNIQUE column takes many NULLs, so players without a
        // name do not collide.
        work.exec_params("INSERT INTO players (id, salt, secret_hash) VALUES ($1, $2, $3)", player.id, player.salt,
            player.secretHash);
        work.commit();
        return 0;
    });
}

std::optional<StoredPlayer> PostgresDatabase::FindPlayer(const std::string& id)
{
    return Run([&](pqxx::connection& connection) -> std::optional<StoredPlayer> {
        pqxx::read_transaction work(connection);
        pqxx::result rows = work.exec_params("SELECT salt, secret_hash, name FROM players WHERE id = $1", id);
        if (rows.empty())
            return std::nullopt;
        StoredPlayer player { id, rows[0][0].as<std::string>(), rows[0][1].as<std::string>(), std::nullopt };
        if (!rows[0][2].is_null())
            player.name = rows[0][2].as<std::string>();
        return player;
    });
}

bool PostgresDatabase::SetName(const std::string& id, const std::string& name, const std::string& nameKey)
{
    return Run([&](pqxx::connection& connection) {
        // A taken key is an answer, not a failure, so it is caught here before Run would turn it
        // into a DatabaseError. With "ann" held by another player, the UPDATE breaks the UNIQUE on
        // name_key and nothing changes. An unknown id also gives false, as no row is updated.
        try {
            pqxx::work work(connection);
            pqxx::result rows = work.exec_params("UPDATE players SET name = $1, name_key = $2 WHERE id = $3", name, nameKey, id);
            work.commit();
            return rows.affected_rows() == 1;
        } catch (const pqxx::unique_violation&) {
            return false;
        }
    });
}

std::optional<StoredProgress> PostgresDatabase::FindProgress(const std::string& playerId)
{
    return Run([&](pqxx::connection& connection) -> std::optional<StoredProgress> {
        pqxx::read_transaction work(connection);
        pqxx::result rows = work.exec_params("SELECT revision, record FROM progress WHERE player_id = $1", playerId);
        if (rows.empty())
            return std::nullopt;
        return StoredProgress { rows[0][0].as<std::int64_t>(), rows[0][1].as<std::string>() };
    });
}

bool PostgresDatabase::ReplaceProgress(const std::string& playerId, std::int64_t expectedRevision, const StoredProgress& next)
{
    return Run([&](pqxx::connection& connection) {
        pqxx::work work(connection);
        // When two nodes both expect revision 5, one update makes it 6; the other waits for that
        // row, no longer matches 5, changes nothing and returns false. For 0 there is no row to
        // match, so the primary key lets just one INSERT in.
        pqxx::result rows = expectedRevision == 0
            ? work.exec_params("INSERT INTO progress (player_id, revision, record) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                playerId, next.revision, next.record)
            : work.exec_params("UPDATE progress SET revision = $1, record = $2 WHERE player_id = $3 AND revision = $4",
                next.revision, next.record, playerId, expectedRevision);
        work.commit();
        return rows.affected_rows() == 1;
    });
}

// Two nodes storing the same key at once: the unique key lets one in and the other is told so.
std::optional<std::int64_t> PostgresDatabase::AddRun(const StoredRun& run)
{
    return Run([&](pqxx::connection& connection) -> std::optional<std::int64_t> {
        pqxx::work work(connection);
        // RETURNING gives a row only when one was inserted, so an empty result means the key was
        // taken. run.number is ignored here, and a refused insert can still use up a number,
        // leaving gaps.
        pqxx::result rows = work.exec_params(
            "INSERT INTO runs (player_id, idempotency_key, replay, ranked, levels_won, clock_steps, reason) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (player_id, idempotency_key) DO NOTHING RETURNING number",
            run.playerId, run.key, run.replay, run.ranked ? 1 : 0, run.levelsWon, run.clockSteps, run.reason);
        work.commit();
        if (rows.empty())
            return std::nullopt;
        return rows[0][0].as<std::int64_t>();
    });
}

std::optional<StoredRun> PostgresDatabase::FindRun(const std::string& playerId, const std::string& key)
{
    return Run([&](pqxx::connection& connection) -> std::optional<StoredRun> {
        pqxx::read_transaction work(connection);
        pqxx::result rows = work.exec_params(
            "SELECT number, replay, ranked, levels_won, clock_steps, reason FROM runs WHERE player_id = $1 AND idempotency_key = $2",
            playerId, key);
        if (rows.empty())
            return std::nullopt;
        const pqxx::row& row = rows[0];
        return StoredRun { row[0].as<std::int64_t>(), playerId, key, row[1].as<std::string>(), row[2].as<int>() == 1, row[3].as<int>(),
            row[4].as<int>(), row[5].as<std::string>() };
    });
}

std::vector<RankedRun> PostgresDatabase::Leaderboard(int top, const std::string& playerId, int neighbours)
{
    return Run([&](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        std::vector<RankedRun> rows;
        // With top 10, neighbours 2 and the player at place 57, this gives places 1 to 10 and 55
        // to 59. A player with no ranked run has a NULL place, so only the top comes back.
        for (const pqxx::row& row : work.exec_params(LeaderboardQuery, top, playerId, neighbours)) {
            RankedRun ranked { row[0].as<std::int64_t>(), row[1].as<std::string>(), std::nullopt, row[3].as<int>() };
            if (!row[2].is_null())
                ranked.name = row[2].as<std::string>();
            rows.push_back(std::move(ranked));
        }
        return rows;
    });
}

std::string PostgresDatabase::Describe() const { return "PostgreSQL " + WithoutPassword(m_url); }

}
