#pragma once
// What the server keeps, behind one small interface with two stores: SQLite in one file for a single
// server, PostgreSQL for several server nodes sharing one database. Every call is one transaction;
// calls may come from many request threads at once. A store that fails throws DatabaseError, which
// the API answers with 503 and a log line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace brimoza::server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StoredPlayer {
    std::string id;
    std::string salt;        // hex, per player
    std::string secretHash;  // hex: the secret hashed with the salt; the secret itself is never kept
    std::optional<std::string> name;
};

// A player's progress as the server keeps it: the record's JSON text and the revision it is at,
// counted from 1 for the first record stored.
struct StoredProgress {
    std::int64_t revision { 0 };
    std::string record;
};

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

    // Where the data is, for the server's first log line: a file, or a database without its password.
    virtual std::string Describe() const = 0;
};

}
