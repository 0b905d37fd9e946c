/*
 * Keeps the store's values in two maps, one for readable entries and one for the raw bytes of rows
 * that hold no valid value, and mirrors changes into SQLite. LoadRows fills the maps; after that,
 * lookups touch memory alone. A setter updates the maps first, then binds its prepared statement
 * and hands it to Commit. When a write fails, StopSaving drops the connection, and the same
 * setters carry on with the maps.
 */
#include "core/store/KeyValueStore.h"
#include "core/platform/Persistence.h"
#include "core/store/StoreRows.h"

#include "core/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace brimoza {
namespace {

using StoredValue = std::variant<int, std::string>;

// What an unreadable row holds, as bytes: its text or blob column, else its number.
std::string RowBytes(sqlite3_stmt* row)
{
    if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
        // SQLite hands back a null pointer for a blob of no bytes, hence the check before a string
        // is built from it.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))) : std::string();
    }
    return ColumnText(row, 1);
}

// A valid row holds exactly one value: an integer that fits an int, or UTF-8 text.
std::optional<StoredValue> ReadValue(sqlite3_stmt* row)
{
    // The types are read before the values, because SQLite converts a column on request and would
    // turn text into a number without complaint.
    const int intType = sqlite3_column_type(row, 1);
    const int textType = sqlite3_column_type(row, 2);
    if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 1);
        // With a 32-bit int, 2147483648 falls through to nullopt instead of being cut down to a
        // wrong number.
        if (std::in_range<int>(number)) return static_cast<int>(number);
    } else if (intType == SQLITE_NULL && textType == SQLITE_TEXT) {
        std::string text = ColumnText(row, 2);
        if (IsUtf8(text)) return text;
    }
    return std::nullopt;
}

bool BindBlob(sqlite3_stmt* statement, int index, const std::string& bytes)
{
    // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the bytes must stay alive
    // until Commit has stepped the statement and cleared its bindings.
    return sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_STATIC) == SQLITE_OK;
}

}   // namespace

void KeyValueStore::CloseConnection::operator()(sqlite3* connection) const noexcept
{
    // _v2 defers the close until the last statement is finalized, whatever the order.
    sqlite3_close_v2(connection);
}

void KeyValueStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept
{
    sqlite3_finalize(statement);
}

KeyValueStore KeyValueStore::InMemory()
{
    return KeyValueStore();
}

KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
// Members are assigned in the order they are declared, so the old connection is closed while its
// statements still exist; CloseConnection allows for that.
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

// False for a key whose row is unreadable, although Keys lists it.
bool KeyValueStore::HasKey(const std::string& key) const
{
    return m_entries.contains(key);
}

bool KeyValueStore::HoldsInt(const std::string& key) const
{
    const auto found = m_entries.find(key);
    return found != m_entries.end() && std::holds_alternative<int>(found->second);
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return fallback;
    // Nothing is converted: a key that holds the text "12" gives the fallback, not 12.
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : fallback;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return fallback;
    const std::string* text = std::get_if<std::string>(&found->second);
    return text ? *text : fallback;
}

void KeyValueStore::SetInt(const std::string& key, int value)
{
    // A key belongs to one map at a time, so its unreadable bytes go before the new value is
    // entered.
    m_unreadable.erase(key);
    m_entries.insert_or_assign(key, value);
    if (!IsPersistent()) return;
    sqlite3_stmt* upsert = m_upsert.get();
    // The text column is bound to null because ReadValue accepts a row with one value only. If a
    // bind fails, the remaining ones are skipped and Commit treats it as a failed write.
    Commit(upsert, BindText(upsert, 1, key) && sqlite3_bind_int(upsert, 2, value) == SQLITE_OK && sqlite3_bind_null(upsert, 3) == SQLITE_OK);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value)
{
    m_unreadable.erase(key);
    m_entries.insert_or_assign(key, value);
    if (!IsPersistent()) return;
    sqlite3_stmt* upsert = m_upsert.get();
    Commit(upsert, BindText(upsert, 1, key) && sqlite3_bind_null(upsert, 2) == SQLITE_OK && BindText(upsert, 3, value));
}

void KeyValueStore::SetBytes(const std::string& key, const std::string& bytes)
{
    // Text goes the ordinary way and can be read with GetString; other bytes move the key over to
    // the unreadable map.
    if (IsUtf8(bytes)) {
        SetString(key, bytes);
        return;
    }
    m_entries.erase(key);
    m_unreadable.insert_or_assign(key, bytes);
    if (!IsPersistent()) return;
    sqlite3_stmt* upsert = m_upsert.get();
    Commit(upsert, BindText(upsert, 1, key) && sqlite3_bind_null(upsert, 2) == SQLITE_OK && BindBlob(upsert, 3, bytes));
}

std::optional<std::string> KeyValueStore::UnreadableBytes(const std::string& key) const
{
    const auto found = m_unreadable.find(key);
    if (found == m_unreadable.end()) return std::nullopt;
    return found->second;
}

void KeyValueStore::DeleteKey(const std::string& key)
{
    m_unreadable.erase(key);
    m_entries.erase(key);
    if (!IsPersistent()) return;
    Commit(m_delete.get(), BindText(m_delete.get(), 1, key));
}

std::vector<std::string> KeyValueStore::Keys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_entries) keys.push_back(key);
    for (const auto& [key, bytes] : m_unreadable) keys.push_back(key);
    // Each map is in key order, but one after the other they are not: a, d followed by b must
    // become a, b, d.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool KeyValueStore::CopyValue(const std::string& from, const std::string& to)
{
    // Unreadable bytes are tried first. An integer too large for int is held as its decimal
    // digits, which are UTF-8, so its copy becomes a readable text.
    if (const std::optional<std::string> bytes = UnreadableBytes(from)) {
        SetBytes(to, *bytes);
        return true;
    }
    const auto found = m_entries.find(from);
    if (found == m_entries.end()) return false;
    const Value value = found->second;   // a copy: the write below may be to the same key
    if (const int* number = std::get_if<int>(&value))
        SetInt(to, *number);
    else
        SetString(to, std::get<std::string>(value));
    return true;
}

nlohmann::ordered_json KeyValueStore::ToJson() const
{
    auto json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : m_entries) {
        json[key] = std::visit([](const auto& held) { return nlohmann::ordered_json(held); }, value);
    }
    return json;
}

bool KeyValueStore::IsPersistent() const
{
    return m_db != nullptr;
}

bool KeyValueStore::LoadRows()
{
    Statement select;
    if (!Prepare(SelectAllRows, select)) return false;
    int stepped = SQLITE_ROW;
    while ((stepped = sqlite3_step(select.get())) == SQLITE_ROW) LoadRow(select.get());
    // A step that ends in anything but SQLITE_DONE broke off early; the rows loaded up to then
    // stay in the maps.
    return stepped == SQLITE_DONE;
}

void KeyValueStore::LoadRow(sqlite3_stmt* row)
{
    const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
    const std::string key = ColumnText(row, 0);
    if (!textKey || !IsUtf8(key)) {
        Report("Store: skipping a row of " + m_file.string() + " whose key is not UTF-8 text");
        return;
    }
    if (auto value = ReadValue(row)) {
        m_entries.insert_or_assign(key, std::move(*value));
    } else {
        m_unreadable.insert_or_assign(key, RowBytes(row));
        Report("Store: skipping key '" + key + "' in " + m_file.string() + ": it must hold exactly one int or one UTF-8 text; its bytes are left as they are");
    }
}

void KeyValueStore::Commit(sqlite3_stmt* statement, bool bound)
{
    // Neither write returns rows, so SQLITE_DONE is the one good result. The failure path needs no
    // reset, as Fail finalizes both statements.
    if (!bound || sqlite3_step(statement) != SQLITE_DONE) {
        Fail("write");
        return;
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the next
    // write depends on this.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);   // drop the pointers to the caller's strings
    // A browser may refuse to keep the file beyond the page: from then on it is as unwritable.
    if (std::optional<std::string> refused = PersistDataFolder())
        StopSaving("cannot keep " + m_file.string() + " (" + *refused + ")");
}

void KeyValueStore::Fail(const std::string& action)
{
    // The message, error text included, is put together before StopSaving lets go of the
    // connection.
    StopSaving("cannot " + action + " " + m_file.string() + " (" + ErrorText() + ")");
}

void KeyValueStore::StopSaving(const std::string& problem)
{
    // With the connection gone, later setters return before Commit, so a failed write is reported
    // once and not at every change.
    m_upsert.reset();
    m_delete.reset();
    m_db.reset();   // from here on IsPersistent() is false and SQLite is never touched again
    m_health = Health::NotSaving;
    Report("Store: " + problem + "; keeping changes in memory only");
}

void KeyValueStore::Report(const std::string& message) const
{
    // A store from InMemory has no report function, and calling an empty std::function throws.
    if (m_report) m_report(message);
}

}   // namespace brimoza
