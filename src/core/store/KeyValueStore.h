#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace brimoza {

// Integers and strings under text keys, each write committed at once.
// Reads are served from memory; every Set/Delete writes through to SQLite.
// Any SQLite failure is reported once, after which the store keeps going on memory only.
class KeyValueStore {
public:
    using FailureReport = std::function<void(const std::string& message)>;

    // Opens or creates the SQLite file; when that fails the store runs on memory only.
    KeyValueStore(const std::filesystem::path& file, FailureReport report);
    static KeyValueStore InMemory();  // never touches a disk (tests, tools)

    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const;
    // fallback when missing or when the key holds a string
    int GetInt(const std::string& key, int fallback = 0) const;
    // fallback when missing or when the key holds an int
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    // The bytes of a stored row that holds no readable value (a blob, text that is not UTF-8, both
    // columns set, an integer beyond int): its text or blob, else its number in decimal. Such rows
    // are left in the file untouched, so that the game can keep what they hold before it writes.
    std::optional<std::string> UnreadableBytes(const std::string& key) const;
    // Stores bytes as they are: as text when they are UTF-8, else as a blob that only
    // UnreadableBytes reads back.
    void SetBytes(const std::string& key, const std::string& bytes);
    nlohmann::ordered_json ToJson() const;  // every entry, keys sorted, ints as numbers, strings as strings
    bool IsPersistent() const;              // false once it runs on memory only

    // How the file serves the game. A file that cannot be written (a read-only or full disk) is
    // still read, so the stored progress plays on in memory.
    enum class Health {
        Saving,     // read, and every change is written (also a store that never had a file)
        NotSaving,  // what it held was read, but changes are kept in memory only
        NotRead,    // a file is there but could not be read; the store started empty in memory
    };
    Health GetHealth() const { return health_; }

private:
    using Value = std::variant<int, std::string>;
    struct CloseConnection {
        void operator()(sqlite3* connection) const noexcept;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Connection = std::unique_ptr<sqlite3, CloseConnection>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    KeyValueStore() = default;  // memory only, for InMemory()

    bool Open();
    bool OpenReadOnly();
    bool OpenAndLoad(const std::string& name, int flags);
    std::string ErrorText() const;
    void Close();
    bool Exec(const char* sql);
    bool Prepare(const char* sql, Statement& statement);
    bool LoadRows();
    void LoadRow(sqlite3_stmt* row);
    void Commit(sqlite3_stmt* statement, bool bound);
    void Fail(const std::string& action);
    void StopSaving(const std::string& problem);
    void Report(const std::string& message) const;

    std::filesystem::path file_;
    FailureReport report_;
    std::map<std::string, Value> entries_;
    std::map<std::string, std::string> unreadable_;
    Health health_ = Health::Saving;
    // Declared before the statements so it is destroyed after them.
    Connection db_;
    Statement upsert_;
    Statement delete_;
};

}  // namespace brimoza
