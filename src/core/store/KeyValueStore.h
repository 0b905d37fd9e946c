#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

    enum class Access {
        ReadWrite,   // the game, and changes by hand
        ReadOnly,    // looking only: nothing in the folder is created, changed or removed
    };

    // Opens or creates the SQLite file; when that fails the store runs on memory only. A file that
    // holds tables of another program is refused and left as it is. A file that fails SQLite's quick
    // check is never written into: with ReadWrite it is set aside byte for byte (DamagedCopy) and the
    // rows that still read are carried into a fresh file; with ReadOnly what still reads is read.
    KeyValueStore(const std::filesystem::path& file, FailureReport report, Access access = Access::ReadWrite);
    static KeyValueStore InMemory();   // never touches a disk (tests, tools)

    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const;
    bool HoldsInt(const std::string& key) const;   // false when missing or when the key holds a string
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
    nlohmann::ordered_json ToJson() const;   // every entry, keys sorted, ints as numbers, strings as strings
    bool IsPersistent() const;               // false once it runs on memory only

    // How the file serves the game. A file that cannot be written (a read-only or full disk) is
    // still read, so the stored progress plays on in memory.
    enum class Health {
        Saving,      // read, and every change is written (also a store that never had a file)
        NotSaving,   // what it held was read, but changes are kept in memory only
        NotRead,     // a file is there but could not be read; the store started empty in memory
    };
    Health GetHealth() const { return m_health; }

    // Where the damaged file this store found on opening was set aside, before it carried on in a
    // fresh file with the rows that still read.
    const std::optional<std::filesystem::path>& DamagedCopy() const { return m_damagedCopy; }

    // Every key, readable or not, sorted.
    std::vector<std::string> Keys() const;
    // Stores under `to` what `from` holds, as it is: an int as an int, a text as a text, unreadable
    // bytes as bytes. False when `from` holds nothing.
    bool CopyValue(const std::string& from, const std::string& to);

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

    KeyValueStore() = default;   // memory only, for InMemory()

    enum class Opening {
        Opened,
        Failed,
        Refused
    };   // Refused: not ours, said so, left alone
    struct Examination {
        std::optional<std::string> damage;   // what SQLite found wrong with the file
        bool hasTable = false;               // a file the game never wrote into has none
    };
    Opening OpenForWriting(bool mayRebuild, std::string& problem);
    Opening ReadWithoutWriting(std::string& problem);
    Opening ReadConnection(const std::string& name, int flags, std::string& problem);
    bool Connect(const std::string& name, int flags);
    Opening Examine(Examination& found, std::string& problem);
    std::optional<std::string> QuickCheck();
    bool SetAsideAndRebuild(const std::string& damage, std::string& problem);
    std::optional<std::size_t> CarryRowsInto(const std::filesystem::path& fresh);
    bool FailedBecauseBusy() const;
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

    std::filesystem::path m_file;
    FailureReport m_report;
    std::map<std::string, Value> m_entries;
    std::map<std::string, std::string> m_unreadable;
    Health m_health = Health::Saving;
    std::optional<std::filesystem::path> m_damagedCopy;
    // Declared before the statements so it is destroyed after them.
    Connection m_db;
    Statement m_upsert;
    Statement m_delete;
};

}   // namespace brimoza
