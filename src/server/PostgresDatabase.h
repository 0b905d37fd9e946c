#pragma once
#include "server/Database.h"
#include <memory>
#include <mutex>
#include <pqxx/connection>

namespace brimoza::server {

// A PostgreSQL database that several server nodes may share. A connection the database dropped (a
// restart, say) is opened again on the next call, so the server recovers without being restarted.
class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(std::string url);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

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
    template <class Work>
    auto Run(Work work);
    pqxx::connection& Connection();

    std::string m_url;
    std::unique_ptr<pqxx::connection> m_connection;
    std::mutex m_lock;
};

// The address with any password replaced by "***", fit for a log.
std::string WithoutPassword(std::string url);

}
