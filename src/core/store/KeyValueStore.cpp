#include "core/store/KeyValueStore.h"
#include "core/platform/Persistence.h"

#include "core/Utf8.h"

#include <sqlite3.h>

#include <cerrno>

#include <utility>

namespace brimoza {
namespace {

using StoredValue = std::variant<int, std::string>;

// Long enough to ride out another process's short commit, short enough not to freeze the game.
constexpr int kBusyTimeoutMs = 200;

// WAL with synchronous=NORMAL makes a commit an append without fsync: a power cut can lose
// the last few writes but never corrupts the file, and a write stays far below a frame.
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)";
// One statement serves both kinds of value: the unused column is bound to NULL.
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, int_value, text_value FROM prefs";

std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// What an unreadable row holds, as bytes: its text or blob column, else its number.
std::string RowBytes(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))) : std::string();
    }
    return ColumnText(row, 1);
}

// A valid row holds exactly one value: an integer that fits an int, or UTF-8 text.
std::optional<StoredValue> ReadValue(sqlite3_stmt* row) {
    const int intType = sqlite3_column_type(row, 1);
    const int textType = sqlite3_column_type(row, 2);
    if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 1);
        if (std::in_range<int>(number)) return static_cast<int>(number);
    } else if (intType == SQLITE_NULL && textType == SQLITE_TEXT) {
        std::string text = ColumnText(row, 2);
        if (IsUtf8(text)) return text;
    }
    return std::nullopt;
}

bool BindBlob(sqlite3_stmt* statement, int index, const std::string& bytes) {
    return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_STATIC) == SQLITE_OK;
}

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC avoids a copy: the text outlives the step, and bindings are cleared after it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

}  // namespace

void KeyValueStore::CloseConnection::operator()(sqlite3* connection) const noexcept {
    // _v2 defers the close until the last statement is finalized, whatever the order.
    sqlite3_close_v2(connection);
}

void KeyValueStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(const std::filesystem::path& file, FailureReport report)
    : file_(file), report_(std::move(report)) {
    if (Open()) return;
    const std::string reason = ErrorText();
    Close();
    if (OpenReadOnly()) {
        Close();
        health_ = Health::NotSaving;
        Report("Store: cannot open " + file_.string() + " for writing (" + reason +
               "); read what it holds, keeping changes in memory only");
        return;
    }
    Close();
    entries_.clear();
    unreadable_.clear();
    std::error_code ignored;
    health_ = std::filesystem::exists(file_, ignored) ? Health::NotRead : Health::NotSaving;
    Report("Store: cannot open " + file_.string() + " (" + reason + "); keeping changes in memory only");
}

KeyValueStore KeyValueStore::InMemory() {
    return KeyValueStore();
}

KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

bool KeyValueStore::HasKey(const std::string& key) const {
    return entries_.contains(key);
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return fallback;
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : fallback;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return fallback;
    const std::string* text = std::get_if<std::string>(&found->second);
    return text ? *text : fallback;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    unreadable_.erase(key);
    entries_.insert_or_assign(key, value);
    if (!IsPersistent()) return;
    sqlite3_stmt* upsert = upsert_.get();
    Commit(upsert, BindText(upsert, 1, key) && sqlite3_bind_int(upsert, 2, value) == SQLITE_OK &&
                       sqlite3_bind_null(upsert, 3) == SQLITE_OK);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    unreadable_.erase(key);
    entries_.insert_or_assign(key, value);
    if (!IsPersistent()) return;
    sqlite3_stmt* upsert = upsert_.get();
    Commit(upsert, BindText(upsert, 1, key) && sqlite3_bind_null(upsert, 2) == SQLITE_OK &&
                       BindText(upsert, 3, value));
}

void KeyValueStore::SetBytes(const std::string& key, const std::string& bytes) {
    if (IsUtf8(bytes)) {
        SetString(key, bytes);
        return;
    }
    entries_.erase(key);
    unreadable_.insert_or_assign(key, bytes);
    if (!IsPersistent()) return;
    sqlite3_stmt* upsert = upsert_.get();
    Commit(upsert, BindText(upsert, 1, key) && sqlite3_bind_null(upsert, 2) == SQLITE_OK &&
                       BindBlob(upsert, 3, bytes));
}

std::optional<std::string> KeyValueStore::UnreadableBytes(const std::string& key) const {
    const auto found = unreadable_.find(key);
    if (found == unreadable_.end()) return std::nullopt;
    return found->second;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    unreadable_.erase(key);
    entries_.erase(key);
    if (!IsPersistent()) return;
    Commit(delete_.get(), BindText(delete_.get(), 1, key));
}

nlohmann::ordered_json KeyValueStore::ToJson() const {
    auto json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_) {
        json[key] = std::visit([](const auto& held) { return nlohmann::ordered_json(held); }, value);
    }
    return json;
}

bool KeyValueStore::IsPersistent() const {
    return db_ != nullptr;
}

bool KeyValueStore::Open() {
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(file_.string().c_str(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(connection);  // even a failed open hands back a connection carrying the error text
    return opened == SQLITE_OK && sqlite3_db_readonly(connection, "main") == 0 &&
           sqlite3_busy_timeout(connection, kBusyTimeoutMs) == SQLITE_OK && Exec(kJournalMode) &&
           Exec(kSynchronous) && Exec(kCreateTable) && Prepare(kUpsert, upsert_) && Prepare(kDelete, delete_) &&
           LoadRows();
}

// For a file the store cannot write: read it as it is. A store in WAL mode needs its shared-memory
// file to be read the ordinary way; on a read-only disk where that file cannot be made, the file is
// read as unchanging, which it is while nobody can write there. A file locked by another writer is
// never read that way.
bool KeyValueStore::OpenReadOnly() {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file_, ignored)) return false;
    if (OpenAndLoad(file_.string(), SQLITE_OPEN_READONLY)) return true;
    const int failure = db_ ? sqlite3_errcode(db_.get()) & 0xff : SQLITE_NOMEM;
    if (failure == SQLITE_BUSY || failure == SQLITE_LOCKED || failure == SQLITE_NOTADB || failure == SQLITE_CORRUPT)
        return false;
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file_, ignored).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += {'%', kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
        } else {
            uri += c;
        }
    }
    return OpenAndLoad(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

bool KeyValueStore::OpenAndLoad(const std::string& name, int flags) {
    Close();
    entries_.clear();  // whatever an attempt before this one loaded part of
    unreadable_.clear();
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(name.c_str(), &connection, flags, nullptr);
    db_.reset(connection);
    return opened == SQLITE_OK && sqlite3_busy_timeout(connection, kBusyTimeoutMs) == SQLITE_OK && LoadRows();
}

std::string KeyValueStore::ErrorText() const {
    // A null connection means sqlite3_open_v2 could not even allocate one.
    if (!db_) return "out of memory";
    if (sqlite3_db_readonly(db_.get(), "main") == 1 && sqlite3_errcode(db_.get()) == SQLITE_OK)
        return "attempt to write a readonly database";
    std::string reason = ValidUtf8(sqlite3_errmsg(db_.get()));
    // SQLite calls a full disk a disk I/O error when the write that failed was not its own page.
    if ((sqlite3_errcode(db_.get()) & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db_.get()) == ENOSPC)
        reason += ": the disk is full";
    return reason;
}

void KeyValueStore::Close() {
    upsert_.reset();
    delete_.reset();
    db_.reset();
}

bool KeyValueStore::Exec(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool KeyValueStore::Prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement.reset(prepared);
    return result == SQLITE_OK;
}

bool KeyValueStore::LoadRows() {
    Statement select;
    if (!Prepare(kSelectAll, select)) return false;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(select.get())) == SQLITE_ROW) LoadRow(select.get());
    return stepped == SQLITE_DONE;
}

void KeyValueStore::LoadRow(sqlite3_stmt* row) {
    const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
    const std::string key = ColumnText(row, 0);
    if (!textKey || !IsUtf8(key)) {
        Report("Store: skipping a row of " + file_.string() + " whose key is not UTF-8 text");
        return;
    }
    if (auto value = ReadValue(row)) {
        entries_.insert_or_assign(key, std::move(*value));
    } else {
        unreadable_.insert_or_assign(key, RowBytes(row));
        Report("Store: skipping key '" + key + "' in " + file_.string() +
               ": it must hold exactly one int or one UTF-8 text; its bytes are left as they are");
    }
}

void KeyValueStore::Commit(sqlite3_stmt* statement, bool bound) {
    if (!bound || sqlite3_step(statement) != SQLITE_DONE) {
        Fail("write");
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);  // drop the pointers to the caller's strings
    // A browser may refuse to keep the file beyond the page: from then on it is as unwritable.
    if (std::optional<std::string> refused = PersistDataFolder())
        StopSaving("cannot keep " + file_.string() + " (" + *refused + ")");
}

void KeyValueStore::Fail(const std::string& action) {
    StopSaving("cannot " + action + " " + file_.string() + " (" + ErrorText() + ")");
}

void KeyValueStore::StopSaving(const std::string& problem) {
    upsert_.reset();
    delete_.reset();
    db_.reset();  // from here on IsPersistent() is false and SQLite is never touched again
    health_ = Health::NotSaving;
    Report("Store: " + problem + "; keeping changes in memory only");
}

void KeyValueStore::Report(const std::string& message) const {
    if (report_) report_(message);
}

}  // namespace brimoza
