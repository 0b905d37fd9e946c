/*
 * Declares the SQLite-backed Database: the overrides take their requests, and the private state is
 * a raw connection pointer, the path of its file and a mutex.
 */
#pragma once
#include "server/Database.h"
#include <filesystem>
#include <mutex>

// A pointer needs only this forward declaration, so files including the header do not pull in
// SQLite's own.
struct sqlite3;

namespace brimoza::server {

// One file, `server.sqlite`, in the data folder; one connection, one request at a time.
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::filesystem::path& folder);
    ~SqliteDatabase() override;
    // A copy would hold the same raw connection pointer as the original.
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void AddPlayer(const StoredPlayer& player) override;
    std::optional<StoredPlayer> FindPlayer(const std::string& id) override;
    bool SetName(const std::string& id, const std::string& name, const std::string& nameKey) override;
    std::optional<StoredProgress> FindProgress(const std::string& playerId) override;
    bool ReplaceProgress(const std::string& playerId, std::int64_t expectedRevision, const StoredProgress& next) override;
    std::optional<std::int64_t> AddRun(const StoredRun& run) override;
    std::optional<StoredRun> FindRun(const std::string& playerId, const std::string& key) override;
    std::vector<RankedRun> Leaderboard(int top, const std::string& playerId, int neighbours) override;
    std::string Describe() const override;

private:
    std::filesystem::path m_file;
    sqlite3* m_connection { nullptr };
    // Not mutable, so a const method such as Describe cannot lock it.
    std::mutex m_lock;
};

}
