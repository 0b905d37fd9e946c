/*
 * Stores players, their progress and their runs in one SQLite file over a single connection. Each
 * method that reads or writes them takes m_lock, prepares a Statement, binds its values and steps
 * it. The lock also has to cover the calls that ask for the changed rows or the last row id,
 * because these speak of the connection's latest write, whoever made it. Conflicts that callers
 * should expect come back as false or an empty optional; other failures are thrown as
 * DatabaseError.
 */
#include "server/SqliteDatabase.h"
#include <sqlite3.h>

namespace brimoza::server {

namespace {
// Run at every opening, so each statement must do nothing when its table or index exists. UNIQUE
// lets many rows hold a NULL name_key, so players without a name do not clash. The runs' number is
// SQLite's row id, which AddRun relies on to return it.
constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    salt TEXT NOT NULL,
    secret_hash TEXT NOT NULL,
    name TEXT,
    name_key TEXT UNIQUE
);
CREATE TABLE IF NOT EXISTS progress (
    player_id TEXT PRIMARY KEY REFERENCES players(id),
    revision INTEGER NOT NULL,
    record TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS runs (
    number INTEGER PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players(id),
    idempotency_key TEXT NOT NULL,
    replay TEXT NOT NULL,
    ranked INTEGER NOT NULL,
    levels_won INTEGER NOT NULL,
    clock_steps INTEGER NOT NULL,
    reason TEXT NOT NULL,
    UNIQUE (player_id, idempotency_key)
);
CREATE INDEX IF NOT EXISTS runs_by_time ON runs (ranked, clock_steps);
)";

// Must come before another call on the connection, which could replace the error message.
[[noreturn]] void Fail(sqlite3* connection, const std::string& doing)
{
    throw DatabaseError("SQLite, " + doing + ": " + sqlite3_errmsg(connection));
}

// One prepared statement, finalized however the call ends.
class Statement {
public:
    // If preparing fails the destructor does not run, but SQLite has then left the statement null,
    // so nothing is left to finalize.
    Statement(sqlite3* connection, const char* sql)
        : m_connection(connection)
    {
        if (sqlite3_prepare_v2(connection, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            Fail(connection, "preparing a statement");
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT has
    // SQLite copy the text, so it need not outlive the call.
    Statement& Bind(int index, const std::string& text)
    {
        if (sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail(m_connection, "binding a value");
        return *this;
    }
    Statement& Bind(int index, std::int64_t number)
    {
        if (sqlite3_bind_int64(m_statement, index, number) != SQLITE_OK)
            Fail(m_connection, "binding a value");
        return *this;
    }
    // True while there is a row to read; SQLITE_CONSTRAINT is told apart, as a name already taken.
    bool Step(bool* constraintFailed = nullptr)
    {
        int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        // The low byte is the primary code, whichever constraint it was: a UNIQUE failure may come
        // as 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT. Callers that pass no flag get an
        // exception instead.
        if (constraintFailed && (result & 0xff) == SQLITE_CONSTRAINT) {
            *constraintFailed = true;
            return false;
        }
        Fail(m_connection, "running a statement");
    }
    // Copies the text, since SQLite's pointer lasts only until the next step. A NULL gives an
    // empty string, so a column where the two differ needs IsNull as well. The byte count is asked
    // after the text, so that it measures the form just returned.
    std::string Text(int column) const
    {
        const unsigned char* text = sqlite3_column_text(m_statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }
    // To be asked before Text reads the same column: after a conversion SQLite leaves the type
    // undefined.
    bool IsNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    std::int64_t Number(int column) const { return sqlite3_column_int64(m_statement, column); }

private:
    sqlite3* m_connection;
    sqlite3_stmt* m_statement { nullptr };
};
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& folder)
    : m_file(folder / "server.sqlite")
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw DatabaseError("cannot make the data folder " + folder.string() + ": " + error.message());
    if (sqlite3_open_v2(m_file.c_str(), &m_connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open usually still yields a connection, which holds the message and has to be
        // closed; it is null only when memory ran out. The message is copied first, as closing
        // frees it.
        std::string message = m_connection ? sqlite3_errmsg(m_connection) : "out of memory";
        sqlite3_close(m_connection);
        throw DatabaseError("cannot open " + m_file.string() + ": " + message);
    }
    // A full sync on every commit: an answer the server gave is on the disk, even if power fails next.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; PRAGMA busy_timeout=5000;";
    char* message = nullptr;
    for (const char* sql : { setup, Schema }) {
        if (sqlite3_exec(m_connection, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            // Closed by hand, since a constructor that throws never gets its destructor run.
            sqlite3_close(m_connection);
            throw DatabaseError("cannot set up " + m_file.string() + ": " + text);
        }
    }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(m_connection); }

void SqliteDatabase::AddPlayer(const StoredPlayer& player)
{
    // Declared before the statement here and in the methods below, so the statement is finalized
    // before the lock is let go.
    std::lock_guard lock(m_lock);
    Statement insert(m_connection, "INSERT INTO players (id, salt, secret_hash) VALUES (?, ?, ?)");
    // No flag is passed, so an id that already exists is thrown as an error.
    insert.Bind(1, player.id).Bind(2, player.salt).Bind(3, player.secretHash).Step();
}

std::optional<StoredPlayer> SqliteDatabase::FindPlayer(const std::string& id)
{
    std::lock_guard lock(m_lock);
    Statement select(m_connection, "SELECT salt, secret_hash, name FROM players WHERE id = ?");
    if (!select.Bind(1, id).Step())
        return std::nullopt;
    StoredPlayer player { id, select.Text(0), select.Text(1), std::nullopt };
    // Left without a value when NULL, which keeps a player who has no name apart from one with an
    // empty name.
    if (!select.IsNull(2))
        player.name = select.Text(2);
    return player;
}

bool SqliteDatabase::SetName(const std::string& id, const std::string& name, const std::string& nameKey)
{
    std::lock_guard lock(m_lock);
    Statement update(m_connection, "UPDATE players SET name = ?, name_key = ? WHERE id = ?");
    bool taken = false;
    update.Bind(1, name).Bind(2, nameKey).Bind(3, id).Step(&taken);
    // False both for a name key that another player holds and for an id that matches no row.
    // `taken` is tested first because after a failed update the change count may still be an
    // earlier statement's.
    return !taken && sqlite3_changes(m_connection) == 1;
}

std::optional<StoredProgress> SqliteDatabase::FindProgress(const std::string& playerId)
{
    std::lock_guard lock(m_lock);
    Statement select(m_connection, "SELECT revision, record FROM progress WHERE player_id = ?");
    if (!select.Bind(1, playerId).Step())
        return std::nullopt;
    return StoredProgress { select.Number(0), select.Text(1) };
}

// Writes only if the stored revision is still the one the caller read, with 0 meaning no record
// yet. If two callers both read revision 4 and write 5, the first update changes one row; the
// second finds no row at 4, changes none and gets false.
bool SqliteDatabase::ReplaceProgress(const std::string& playerId, std::int64_t expectedRevision, const StoredProgress& next)
{
    std::lock_guard lock(m_lock);
    if (expectedRevision == 0) {
        // A record made in the meantime turns this into no change rather than an error.
        Statement insert(m_connection, "INSERT INTO progress (player_id, revision, record) VALUES (?, ?, ?) ON CONFLICT DO NOTHING");
        insert.Bind(1, playerId).Bind(2, next.revision).Bind(3, next.record).Step();
    } else {
        Statement update(m_connection, "UPDATE progress SET revision = ?, record = ? WHERE player_id = ? AND revision = ?");
        update.Bind(1, next.revision).Bind(2, next.record).Bind(3, playerId).Bind(4, expectedRevision).Step();
    }
    return sqlite3_changes(m_connection) == 1;
}

// Gives the new run's number, or nothing when this player already has a run under the same key;
// the stored run then stays as it was, and FindRun can fetch it.
std::optional<std::int64_t> SqliteDatabase::AddRun(const StoredRun& run)
{
    std::lock_guard lock(m_lock);
    Statement insert(m_connection,
        "INSERT INTO runs (player_id, idempotency_key, replay, ranked, levels_won, clock_steps, reason) VALUES (?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (player_id, idempotency_key) DO NOTHING");
    insert.Bind(1, run.playerId).Bind(2, run.key).Bind(3, run.replay).Bind(4, std::int64_t { run.ranked ? 1 : 0 });
    insert.Bind(5, std::int64_t { run.levelsWon }).Bind(6, std::int64_t { run.clockSteps }).Bind(7, run.reason).Step();
    // Has to be tested before the row id is read: an insert that was skipped leaves the id of an
    // earlier one.
    if (sqlite3_changes(m_connection) != 1)
        return std::nullopt;
    return sqlite3_last_insert_rowid(m_connection);
}

std::optional<StoredRun> SqliteDatabase::FindRun(const std::string& playerId, const std::string& key)
{
    std::lock_guard lock(m_lock);
    Statement select(m_connection,
        "SELECT number, replay, ranked, levels_won, clock_steps, reason FROM runs WHERE player_id = ? AND idempotency_key = ?");
    if (!select.Bind(1, playerId).Bind(2, key).Step())
        return std::nullopt;
    // The fields follow the order of StoredRun, while the numbers follow the SELECT; a change to
    // either must keep them in step.
    return StoredRun { select.Number(0), playerId, key, select.Text(1), select.Number(2) == 1, static_cast<int>(select.Number(3)),
        static_cast<int>(select.Number(4)), select.Text(5) };
}

std::vector<RankedRun> SqliteDatabase::Leaderboard(int top, const std::string& playerId, int neighbours)
{
    std::lock_guard lock(m_lock);
    // The query must take top, player and neighbours as its parameters in that order, and yield
    // four columns, of which the third, the name, may be NULL.
    Statement select(m_connection, LeaderboardQuery);
    select.Bind(1, std::int64_t { top }).Bind(2, playerId).Bind(3, std::int64_t { neighbours });
    std::vector<RankedRun> rows;
    while (select.Step()) {
        RankedRun row { select.Number(0), select.Text(1), std::nullopt, static_cast<int>(select.Number(3)) };
        if (!select.IsNull(2))
            row.name = select.Text(2);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SqliteDatabase::Describe() const { return "SQLite " + m_file.string(); }

}
