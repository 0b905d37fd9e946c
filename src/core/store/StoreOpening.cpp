// How the store finds its file: opened for writing when it is ours and sound, set aside and rebuilt
// when it is damaged, read without writing when it cannot be written, refused when it is not ours.
#include "core/store/KeyValueStore.h"
#include "core/store/StoreFiles.h"
#include "core/store/StoreRows.h"

#include "core/Utf8.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <utility>

namespace brimoza {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another process's short commit, short enough not to freeze the game.
constexpr int BusyTimeoutMs = 200;

// WAL with synchronous=NORMAL makes a commit an append without fsync: a power cut can lose
// the last few writes but never corrupts the file, and a write stays far below a frame.
constexpr const char* JournalMode = "PRAGMA journal_mode=WAL";
constexpr const char* Synchronous = "PRAGMA synchronous=NORMAL";
constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)";
constexpr const char* OurColumns = "key int_value text_value";
// One statement serves both kinds of value: the unused column is bound to NULL.
constexpr const char* Upsert = "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)";
constexpr const char* Delete = "DELETE FROM prefs WHERE key = ?1";
// Every table and view of the file with its columns; SQLite's own are left out.
constexpr const char* ListTables =
    "SELECT name, (SELECT group_concat(name, ' ') FROM (SELECT name FROM pragma_table_info(s.name) ORDER BY cid)) "
    "FROM sqlite_schema AS s WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
// The quick check reads every page but skips comparing indexes with their tables: at this size it
// costs far less than a frame. One finding is enough to know the file must not be written into.
constexpr const char* QuickCheckSql = "PRAGMA quick_check(1)";
constexpr const char* AttachFresh = "ATTACH ?1 AS fresh";
constexpr const char* CreateFreshTable =
    "CREATE TABLE fresh.prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)";
constexpr const char* CarryRow = "INSERT OR REPLACE INTO fresh.prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)";

// A name SQLite opens as a file that nobody changes: no lock is taken and no journal looked for or made.
std::string ImmutableUri(const fs::path& file)
{
    std::error_code ignored;
    std::string uri = "file:";
    for (const char c : fs::absolute(file, ignored).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char Hex[] = "0123456789ABCDEF";
            uri += { '%', Hex[(c >> 4) & 0xF], Hex[c & 0xF] };
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool IsThere(const fs::path& path)
{
    std::error_code unknown;
    return fs::exists(fs::symlink_status(path, unknown));
}

struct FreeValue {
    void operator()(sqlite3_value* value) const noexcept { sqlite3_value_free(value); }
};
using OwnedValue = std::unique_ptr<sqlite3_value, FreeValue>;

}   // namespace

KeyValueStore::KeyValueStore(const fs::path& file, FailureReport report, Access access)
    : m_file(file), m_report(std::move(report))
{
    if (std::optional<std::string> problem = LinkProblem(m_file)) {
        m_health = Health::NotRead;
        Report("Store: cannot open " + m_file.string() + ": " + *problem + "; keeping changes in memory only");
        return;
    }
    std::string reason;
    Opening opened = Opening::Failed;
    if (access == Access::ReadWrite) {
        opened = OpenForWriting(true, reason);
        if (opened == Opening::Opened) return;
        const bool busy = FailedBecauseBusy();
        Close();
        // A file locked by another writer is never read past its lock: a copy of it could be torn.
        if (opened == Opening::Failed && !busy) {
            std::string unread;
            opened = ReadWithoutWriting(unread);
            if (opened == Opening::Opened) {
                m_health = Health::NotSaving;
                Report("Store: cannot open " + m_file.string() + " for writing (" + reason + "); read what it holds, keeping changes in memory only");
                return;
            }
        }
    } else {
        opened = ReadWithoutWriting(reason);
        if (opened == Opening::Opened) {
            m_health = Health::NotSaving;
            return;
        }
    }
    Close();
    m_entries.clear();
    m_unreadable.clear();
    m_health = IsThere(m_file) ? Health::NotRead : Health::NotSaving;
    if (opened != Opening::Refused)
        Report("Store: cannot open " + m_file.string() + " (" + reason + "); keeping changes in memory only");
}

KeyValueStore::Opening KeyValueStore::OpenForWriting(bool mayRebuild, std::string& problem)
{
    if (!Connect(m_file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) || sqlite3_db_readonly(m_db.get(), "main") != 0) {
        problem = ErrorText();
        return Opening::Failed;
    }
    Examination found;
    const Opening examined = Examine(found, problem);
    if (examined != Opening::Opened) return examined;
    if (found.damage) {
        if (!mayRebuild) {
            problem = "still damaged once rebuilt: " + *found.damage;
            return Opening::Failed;
        }
        return SetAsideAndRebuild(*found.damage, problem) ? OpenForWriting(false, problem) : Opening::Failed;
    }
    if (Exec(JournalMode) && Exec(Synchronous) && Exec(CreateTable) && Prepare(Upsert, m_upsert) && Prepare(Delete, m_delete) && LoadRows())
        return Opening::Opened;
    problem = ErrorText();
    return Opening::Failed;
}

// For a file the store cannot or must not write: read it as it is, creating nothing beside it. A file
// without a journal is read as unchanging, which it is while nobody has it open (a writer keeps its
// log beside it). A log is read through its shared-memory file when there is one; without one (a
// read-only disk, a folder copied off a phone) the file and its log are read from a private copy.
KeyValueStore::Opening KeyValueStore::ReadWithoutWriting(std::string& problem)
{
    std::error_code ignored;
    if (!fs::is_regular_file(m_file, ignored)) {
        problem = IsThere(m_file) ? "it is not a file" : "there is no such file";
        return Opening::Failed;
    }
    const auto readCopy = [this, &problem] {
        ScratchCopy copy(m_file);
        if (!copy.File()) {
            problem = copy.Error();
            return Opening::Failed;
        }
        const Opening read = ReadConnection(copy.File()->string(), SQLITE_OPEN_READWRITE, problem);
        Close();   // before the copy goes
        return read;
    };
    Opening read = Opening::Failed;
    if (!IsThere(Companion(m_file, "-wal")) && !IsThere(Companion(m_file, "-journal"))) {
        read = ReadConnection(ImmutableUri(m_file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, problem);
    } else if (!IsThere(Companion(m_file, "-shm"))) {
        read = readCopy();
    } else {
        read = ReadConnection(m_file.string(), SQLITE_OPEN_READONLY, problem);
        if (read == Opening::Failed && !FailedBecauseBusy()) read = readCopy();
    }
    Close();
    return read;
}

KeyValueStore::Opening KeyValueStore::ReadConnection(const std::string& name, int flags, std::string& problem)
{
    if (!Connect(name, flags)) {
        problem = ErrorText();
        return Opening::Failed;
    }
    // Looking leaves the file as it was: no checkpoint when the last reader goes.
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Examination found;
    const Opening examined = Examine(found, problem);
    if (examined != Opening::Opened) return examined;
    if (found.damage) Report("Store: " + m_file.string() + " is damaged (" + *found.damage + "); reading what still reads");
    // Rows of a damaged file are read up to where the damage stops the read.
    if (found.hasTable && !LoadRows() && !found.damage) {
        problem = ErrorText();
        return Opening::Failed;
    }
    return Opening::Opened;
}

bool KeyValueStore::Connect(const std::string& name, int flags)
{
    Close();
    m_entries.clear();   // whatever an attempt before this one loaded part of
    m_unreadable.clear();
    sqlite3* connection = nullptr;
    const int opened = sqlite3_open_v2(name.c_str(), &connection, flags, nullptr);
    m_db.reset(connection);   // even a failed open hands back a connection carrying the error text
    return opened == SQLITE_OK && sqlite3_busy_timeout(connection, BusyTimeoutMs) == SQLITE_OK;
}

// A file is ours when it holds no table but the game's own. One SQLite cannot read past its first
// page is damaged; one that is not a database at all is neither read nor touched.
KeyValueStore::Opening KeyValueStore::Examine(Examination& found, std::string& problem)
{
    Statement tables;
    std::vector<std::string> foreign;
    int stepped = SQLITE_ERROR;
    if (Prepare(ListTables, tables)) {
        while ((stepped = sqlite3_step(tables.get())) == SQLITE_ROW) {
            const std::string name = ValidUtf8(ColumnText(tables.get(), 0));
            if (name == "prefs" && ColumnText(tables.get(), 1) == OurColumns)
                found.hasTable = true;
            else
                foreign.push_back('"' + name + '"');
        }
    }
    if (stepped != SQLITE_DONE) {
        if ((sqlite3_errcode(m_db.get()) & 0xff) == SQLITE_CORRUPT) {
            found.damage = ErrorText();
            return Opening::Opened;
        }
        problem = ErrorText();
        return Opening::Failed;
    }
    if (!foreign.empty()) {
        std::string names;
        for (const std::string& name : foreign) names += (names.empty() ? "" : ", ") + name;
        Report("Store: " + m_file.string() + " is not Brimoza's store (it holds " + names + "); leaving it as it is and keeping changes in memory only");
        return Opening::Refused;
    }
    found.damage = QuickCheck();
    return Opening::Opened;
}

std::optional<std::string> KeyValueStore::QuickCheck()
{
    Statement check;
    if (!Prepare(QuickCheckSql, check) || sqlite3_step(check.get()) != SQLITE_ROW) return ErrorText();
    std::string finding = ValidUtf8(ColumnText(check.get(), 0));
    if (finding == "ok") return std::nullopt;
    constexpr std::string_view Heading = "*** in database main ***\n";
    if (finding.starts_with(Heading)) finding.erase(0, Heading.size());
    for (char& c : finding)
        if (c == '\n') c = ' ';
    return finding;
}

// The damaged file is copied aside before anything changes, so that nothing it held is lost whatever
// happens next; only then does a fresh file with the rows that still read take its name.
bool KeyValueStore::SetAsideAndRebuild(const std::string& damage, std::string& problem)
{
    std::error_code error;
    fs::path real = fs::canonical(m_file, error);
    if (error) real = m_file;
    const std::optional<fs::path> copy = SetAsideDamaged(m_file, real, error);
    if (!copy) {
        problem = "it is damaged (" + damage + ") and cannot be set aside: " + error.message();
        return false;
    }
    const fs::path fresh = Companion(real, ".rebuilt");
    fs::remove(fresh, error);   // what a rebuild cut short left
    fs::remove(Companion(fresh, "-journal"), error);
    const std::optional<std::size_t> carried = CarryRowsInto(fresh);
    if (!carried) {
        problem = "it is damaged (" + damage + ") and no fresh file can be made beside it: " + ErrorText();
        Close();
        fs::remove(fresh, error);
        return false;
    }
    Close();
    // The damaged file's log goes before the fresh file takes its name: SQLite would play it into that.
    fs::remove(Companion(real, "-shm"), error);
    if (!error) fs::remove(Companion(real, "-wal"), error);
    if (!error) fs::rename(fresh, real, error);
    if (error) {
        problem = "it is damaged (" + damage + ") and cannot be replaced: " + error.message();
        return false;
    }
    SyncToDisk(real.parent_path());
    m_damagedCopy = copy;
    Report("Store: " + m_file.string() + " was damaged (" + damage + "); set it aside as " + copy->string() + " and carried the " + std::to_string(*carried) + " entries that still read into a fresh file");
    return true;
}

// Every row is read before anything is written, each exactly as it is stored, unreadable ones too: a
// read that meets the damage ends there with what came before it.
std::optional<std::size_t> KeyValueStore::CarryRowsInto(const fs::path& fresh)
{
    // No checkpoint into the damaged file when this connection closes: it is about to be replaced.
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::vector<std::array<OwnedValue, 3>> rows;
    Statement select;
    if (Prepare(SelectAllRows, select)) {
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            std::array<OwnedValue, 3>& row = rows.emplace_back();
            for (int column = 0; column < 3; ++column)
                row[column].reset(sqlite3_value_dup(sqlite3_column_value(select.get(), column)));
        }
    }
    select.reset();
    Statement attach;
    Statement insert;
    const std::string freshName = fresh.string();
    if (!Prepare(AttachFresh, attach) || !BindText(attach.get(), 1, freshName) || sqlite3_step(attach.get()) != SQLITE_DONE)
        return std::nullopt;
    attach.reset();
    if (!Exec(CreateFreshTable) || !Exec("BEGIN") || !Prepare(CarryRow, insert)) return std::nullopt;
    for (const std::array<OwnedValue, 3>& row : rows) {
        for (int column = 0; column < 3; ++column)
            if (!row[column] || sqlite3_bind_value(insert.get(), column + 1, row[column].get()) != SQLITE_OK)
                return std::nullopt;
        if (sqlite3_step(insert.get()) != SQLITE_DONE) return std::nullopt;
        sqlite3_reset(insert.get());
    }
    insert.reset();
    if (!Exec("COMMIT") || !Exec("DETACH fresh")) return std::nullopt;
    return rows.size();
}

bool KeyValueStore::FailedBecauseBusy() const
{
    if (!m_db) return false;
    const int failure = sqlite3_errcode(m_db.get()) & 0xff;
    return failure == SQLITE_BUSY || failure == SQLITE_LOCKED;
}

std::string KeyValueStore::ErrorText() const
{
    // A null connection means sqlite3_open_v2 could not even allocate one.
    if (!m_db) return "out of memory";
    if (sqlite3_db_readonly(m_db.get(), "main") == 1 && sqlite3_errcode(m_db.get()) == SQLITE_OK)
        return "attempt to write a readonly database";
    std::string reason = ValidUtf8(sqlite3_errmsg(m_db.get()));
    // SQLite calls a full disk a disk I/O error when the write that failed was not its own page.
    if ((sqlite3_errcode(m_db.get()) & 0xff) == SQLITE_IOERR && sqlite3_system_errno(m_db.get()) == ENOSPC)
        reason += ": the disk is full";
    return reason;
}

void KeyValueStore::Close()
{
    m_upsert.reset();
    m_delete.reset();
    m_db.reset();
}

bool KeyValueStore::Exec(const char* sql)
{
    return sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool KeyValueStore::Prepare(const char* sql, Statement& statement)
{
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement.reset(prepared);
    return result == SQLITE_OK;
}

}   // namespace brimoza
