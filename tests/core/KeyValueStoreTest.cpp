/*
 * Tests a store of ints and strings kept in an SQLite file, mostly by writing through one store,
 * closing it and reading through a second one opened on the same file. The fixture supplies a
 * temporary folder and gathers the stores' reports. When a file cannot be used, the store is
 * expected to report once and carry on in memory; a table of broken places and a locked database
 * check that. RawConnection reaches the file past the store, to hold locks and to plant rows the
 * store must skip on loading.
 */
#include "core/store/KeyValueStore.h"
#include "support/WithoutRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace brimoza {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system temp directory, removed with everything in it.
class TempFolder {
public:
    TempFolder()
        : m_path(fs::temp_directory_path() / UniqueName()) { fs::create_directories(m_path); }
    ~TempFolder()
    {
        // The error_code overloads do not throw on file system errors, which matters in a
        // destructor; a failed clean-up leaves the test's result alone.
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);   // undo a read-only case
        fs::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    // The process id keeps parallel runs apart, the random number the folders of one process.
    static std::string UniqueName()
    {
        return "brimoza-kvs-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device {}());
    }
    fs::path m_path;
};

// A second, plain SQLite connection: plants rows the store never writes and holds locks.
class RawConnection {
public:
    explicit RawConnection(const fs::path& file)
    {
        // SQLite hands back a handle even when opening fails, so the error text can be read from
        // it and the destructor has something to close.
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK) << sqlite3_errmsg(m_db);
    }
    // Closing rolls back a transaction left open and so gives up its lock.
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void Exec(const std::string& sql)
    {
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    }

private:
    sqlite3* m_db = nullptr;
};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The accessors and lockHolder are public because the functions that prepare broken places are not
// members and work on the fixture from outside.
class KeyValueStoreTest : public ::testing::Test {
public:
    const fs::path& Folder() const { return folder.Path(); }
    fs::path File() const { return folder.Path() / "prefs.sqlite"; }

    // The callback holds a pointer to the fixture, so a store must not outlive its test. Reports
    // from every store opened this way land in the same list.
    KeyValueStore Open(const fs::path& file)
    {
        return KeyValueStore(file, [this](const std::string& message) { reports.push_back(message); });
    }
    KeyValueStore Open() { return Open(File()); }

    std::optional<RawConnection> lockHolder;   // kept alive for the whole test when a case needs a lock

protected:
    TempFolder folder;
    std::vector<std::string> reports;
};

TEST_F(KeyValueStoreTest, IntsAndStringsSurviveReopeningTheFile)
{
    const std::vector<std::pair<std::string, int>> ints = {
        { "zero", 0 }, { "negative", -42 }, { "max", INT_MAX }, { "min", INT_MIN }
    };
    // Characters that would break a statement or JSON text put together without quoting or
    // binding; the last entry puts them in the key.
    const std::vector<std::pair<std::string, std::string>> strings = {
        { "empty", "" },
        { "quotes", R"(it's "quoted" \ and back\slashed)" },
        { "unicode", "Brimoza \u2014 \u00fcn\u00efc\u00f8d\u00e9 \u65e5\u672c\u8a9e \U0001F9E9" },
        { "sql", "'); DROP TABLE prefs; --" },
        { "json", R"({"level":3,"stars":[1,2,3]})" },
        { "key with 'quotes', \"doubles\" and \u2713", "value" },
    };
    {
        // Destroyed at the end of the block, so the values below are read from the file and not
        // from this store's memory.
        KeyValueStore store = Open();
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : strings) store.SetString(key, value);
    }
    const KeyValueStore reopened = Open();
    EXPECT_TRUE(reopened.IsPersistent());
    // 7 and "fallback" are not among the stored values, so a lost key cannot pass for a found one.
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.GetInt(key, 7), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(reopened.GetString(key, "fallback"), value) << key;
    EXPECT_EQ(reopened.ToJson().size(), ints.size() + strings.size());
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, FallbackWhenMissingOrOfTheOtherType)
{
    {
        KeyValueStore store = Open();
        store.SetInt("number", 42);
        store.SetString("text", "hello");
        store.SetString("digits", "123");   // text that looks like a number is still text
    }
    const KeyValueStore reopened = Open();
    // What both getters return for one key. Asking for the wrong type gives the caller's fallback,
    // exactly as for a missing key; "123" is not converted to a number.
    struct Case {
        const char* key;
        int expectedInt;
        const char* expectedString;
    };
    for (const Case& c : { Case { "number", 42, "fb" }, Case { "text", -1, "hello" }, Case { "digits", -1, "123" },
             Case { "missing", -1, "fb" } }) {
        EXPECT_EQ(reopened.GetInt(c.key, -1), c.expectedInt) << c.key;
        EXPECT_EQ(reopened.GetString(c.key, "fb"), c.expectedString) << c.key;
    }
    EXPECT_EQ(reopened.GetInt("text"), 0);
    EXPECT_EQ(reopened.GetString("number"), "");
}

TEST_F(KeyValueStoreTest, OverwritingAKeyChangesItsTypeOnDisk)
{
    {
        // One key goes from int to text, the other from text to int. The earlier value has to be
        // cleared, not just outranked: a row holding both is skipped on loading, as
        // MalformedRowTest shows.
        KeyValueStore store = Open();
        store.SetInt("slot", 5);
        store.SetString("slot", "five");
        store.SetString("other", "nine");
        store.SetInt("other", 9);
    }
    const KeyValueStore reopened = Open();
    EXPECT_EQ(reopened.GetString("slot", "fb"), "five");
    EXPECT_EQ(reopened.GetInt("slot", -1), -1);
    EXPECT_EQ(reopened.GetInt("other", -1), 9);
    EXPECT_EQ(reopened.GetString("other", "fb"), "fb");
}

TEST_F(KeyValueStoreTest, DeletedKeysStayDeletedAfterReopening)
{
    {
        KeyValueStore store = Open();
        store.SetInt("keep", 1);
        store.SetString("drop", "x");
        EXPECT_TRUE(store.HasKey("drop"));
        store.DeleteKey("drop");
        // Deleting a key that was never set is no error, so nothing may be reported.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("drop"));
    }
    const KeyValueStore reopened = Open();
    EXPECT_TRUE(reopened.HasKey("keep"));
    EXPECT_FALSE(reopened.HasKey("drop"));
    EXPECT_FALSE(reopened.HasKey("never-set"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(KeyValueStoreTest, ToJsonListsEveryEntrySortedByKey)
{
    // Ints stay JSON numbers, and the order is that of the keys although they are set in another.
    const std::string expected = R"({"alpha":"first","mid":-3,"quote":"say \"hi\"","zeta":1})";
    {
        KeyValueStore store = Open();
        store.SetInt("zeta", 1);
        store.SetString("alpha", "first");
        store.SetInt("mid", -3);
        store.SetString("quote", "say \"hi\"");
        EXPECT_EQ(store.ToJson().dump(), expected);
    }
    EXPECT_EQ(Open().ToJson().dump(), expected);
    EXPECT_EQ(KeyValueStore::InMemory().ToJson().dump(), "{}");
}

TEST_F(KeyValueStoreTest, MovedStoreKeepsWritingToTheSameFile)
{
    KeyValueStore original = Open();
    original.SetInt("before", 1);
    // The file passes to the new object, and `original` is not touched again.
    KeyValueStore moved = std::move(original);
    moved.SetInt("after-move", 2);
    KeyValueStore assigned = KeyValueStore::InMemory();
    // Assignment has to replace a store that has no file with one that has, so being persistent
    // must travel along with the entries.
    assigned = std::move(moved);
    assigned.SetInt("after-assign", 3);
    EXPECT_TRUE(assigned.IsPersistent());

    // Opened while `assigned` is still alive, so each value must have reached the file when it was
    // set, not when the store closes.
    const KeyValueStore reopened = Open();
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_EQ(reopened.GetInt("after-move"), 2);
    EXPECT_EQ(reopened.GetInt("after-assign"), 3);
}

TEST_F(KeyValueStoreTest, InMemoryStoreNeverTouchesTheDisk)
{
    const fs::path previous = fs::current_path();
    fs::current_path(Folder());   // a file created under any relative name would land here
    KeyValueStore store = KeyValueStore::InMemory();
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.DeleteKey("a");
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before the folder is removed.
    fs::current_path(previous);

    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetString("b"), "two");
    EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(KeyValueStoreTest, BlockedWriteFallsBackToMemoryAndNeverWritesAgain)
{
    KeyValueStore store = Open();
    store.SetInt("before", 1);
    {
        RawConnection otherWriter(File());
        // Takes the write lock at once instead of at the first write, so the store's next SetInt
        // finds the database locked.
        otherWriter.Exec("BEGIN IMMEDIATE");
        store.SetInt("during", 2);
    }   // the other writer lets go, yet the store must stay on memory
    store.SetInt("after", 3);

    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("during"), 2);
    EXPECT_EQ(store.GetInt("after"), 3);
    // Two values were set without reaching the file, but only the first failure is reported.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(Contains(reports[0], File().string())) << reports[0];
    EXPECT_TRUE(Contains(reports[0], "database is locked")) << reports[0];

    // The file keeps what was written before the failure. "after" is absent although the lock was
    // already gone by then, which shows that the store did not go back to the file.
    const KeyValueStore reopened = Open();
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_FALSE(reopened.HasKey("during"));
    EXPECT_FALSE(reopened.HasKey("after"));
}

TEST_F(KeyValueStoreTest, WorksWithoutAReportCallback)
{
    std::ofstream(Folder() / "blocker") << "a file where a folder should be";
    // A path through a regular file cannot be opened, and there is nobody to tell; the store still
    // has to switch to memory.
    KeyValueStore store(Folder() / "blocker" / "prefs.sqlite", {});
    store.SetInt("level", 4);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("level"), 4);
}

// Places where the store cannot keep a file.
struct BrokenLocation {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // fixture as an argument.
    fs::path (*prepare)(KeyValueStoreTest& test);   // returns the file to open
    const char* sqliteError;                        // SQLite's own text, expected in the report
    bool needsPermissionChecks;                     // run without root, which writes through chmod
};

// gtest finds this by the argument's type; without it a failing case would be printed as raw
// bytes.
void PrintTo(const BrokenLocation& location, std::ostream* out) { *out << location.name; }

class BrokenLocationTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenLocation> { };

// Prepares the place, writes through a store opened there and tells what the store did, as JSON:
// it may run in a child process of its own (RunWithoutRoot).
std::string WriteInBrokenLocation(KeyValueStoreTest& test, const BrokenLocation& location)
{
    const fs::path file = location.prepare(test);
    // A list of its own instead of the fixture's: what a child process changes in memory never
    // reaches the parent, so everything worth checking goes into the returned text.
    std::vector<std::string> reports;
    KeyValueStore store(file, [&reports](const std::string& message) { reports.push_back(message); });
    // 150 calls against a place that cannot keep them, so a report for each failure would stand
    // out. The last round leaves 49 and "value 49" to be read back.
    for (int i = 0; i < 50; ++i) {
        store.SetInt("count", i);
        store.SetString("name", "value " + std::to_string(i));
        store.DeleteKey("gone");
    }
    return nlohmann::json { { "file", file.string() },
        { "persistent", store.IsPersistent() },
        { "count", store.GetInt("count") },
        { "name", store.GetString("name") },
        { "reports", reports } }
        .dump();
}

TEST_P(BrokenLocationTest, KeepsWorkingInMemoryAndReportsOnce)
{
    const BrokenLocation& location = GetParam();
    auto write = [&] { return WriteInBrokenLocation(*this, location); };
    // Root is not held back by file modes, so the permission cases go through RunWithoutRoot. The
    // others run right here and are wrapped in the same type, with an empty problem, to share the
    // checks below.
    const testing::WithoutRootRun run =
        location.needsPermissionChecks ? testing::RunWithoutRoot(write, Folder()) : testing::WithoutRootRun { write(), {} };
    // Comes before the parsing, since a run that failed may have left no JSON to parse.
    ASSERT_EQ(run.problem, "");
    const nlohmann::json outcome = nlohmann::json::parse(run.output);
    EXPECT_FALSE(outcome["persistent"].get<bool>());
    EXPECT_EQ(outcome["count"], 49);
    EXPECT_EQ(outcome["name"], "value 49");
    const std::vector<std::string> reports = outcome["reports"].get<std::vector<std::string>>();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(Contains(reports[0], outcome["file"].get<std::string>())) << reports[0];
    EXPECT_TRUE(Contains(reports[0], location.sqliteError)) << reports[0];
}

// The last argument makes each case's name part of its test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Locations, BrokenLocationTest,
    ::testing::Values(
        BrokenLocation { "ParentIsARegularFile",
            [](KeyValueStoreTest& test) {
                std::ofstream(test.Folder() / "blocker") << "a file where a folder should be";
                return test.Folder() / "blocker" / "prefs.sqlite";
            },
            "unable to open database file", false },
        BrokenLocation { "DirectoryInPlaceOfTheFile",
            [](KeyValueStoreTest& test) {
                fs::create_directory(test.File());
                return test.File();
            },
            "unable to open database file", false },
        BrokenLocation { "GarbageBytes",
            [](KeyValueStoreTest& test) {
                std::ofstream garbage(test.File(), std::ios::binary);
                // SQLite takes an empty file for a new database, so the file needs contents; 23
                // bytes 300 times make 6900, far more than its 100-byte header. The stream closes
                // as the function returns, before the store opens the file.
                for (int i = 0; i < 300; ++i) garbage << "this is not a database ";
                return test.File();
            },
            "file is not a database", false },
        BrokenLocation { "HeldByAnotherWriter",
            [](KeyValueStoreTest& test) {
                test.lockHolder.emplace(test.File());
                // The transaction is left open on purpose. The connection lives in the fixture, so
                // the lock outlasts this function and meets the store from its very first access.
                test.lockHolder->Exec("CREATE TABLE other(x); BEGIN EXCLUSIVE; INSERT INTO other VALUES(1)");
                return test.File();
            },
            "database is locked", false },
        BrokenLocation { "ReadOnlyFolder",
            [](KeyValueStoreTest& test) {
                // The folder can still be listed and entered, but no file can be created in it.
                // TempFolder's destructor adds the write permission back.
                fs::permissions(test.Folder(), fs::perms::owner_read | fs::perms::owner_exec);
                return test.File();
            },
            "unable to open database file", true },
        BrokenLocation { "ReadOnlyFile",
            [](KeyValueStoreTest& test) {
                // Leaves a proper database behind, closed before its mode changes. SQLite opens a
                // file it may not write as read-only, so the trouble shows when writing and the
                // text differs from the cases above.
                KeyValueStore(test.File(), {}).SetInt("seed", 1);
                fs::permissions(test.File(), fs::perms::owner_read);
                return test.File();
            },
            "readonly database", true }),
    [](const ::testing::TestParamInfo<BrokenLocation>& info) { return std::string(info.param.name); });

// Rows the store never writes itself, as another tool or an old build might leave them.
struct MalformedRow {
    const char* name;
    // The columns are key, int and text, in that order; a good row fills exactly one of the last
    // two.
    const char* insert;
    const char* reported;   // how the report names the row
};

void PrintTo(const MalformedRow& row, std::ostream* out) { *out << row.name; }

class MalformedRowTest : public KeyValueStoreTest, public ::testing::WithParamInterface<MalformedRow> { };

TEST_P(MalformedRowTest, IsSkippedWithAReportWhileTheRestLoads)
{
    {
        KeyValueStore store = Open();
        // Creates the table the raw insert needs, along with a row that has to survive its bad
        // neighbour.
        store.SetString("good", "kept");
    }
    // The temporary connection closes at the end of this statement, so the row is committed and no
    // lock is left when the store opens the file.
    RawConnection(File()).Exec(GetParam().insert);

    const KeyValueStore reopened = Open();
    // One bad row must not drop the whole store to memory, as a failing file does.
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_EQ(reopened.GetString("good"), "kept");
    EXPECT_EQ(reopened.ToJson().dump(), R"({"good":"kept"})");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(Contains(reports[0], GetParam().reported)) << reports[0];
}

// 9000000000 is beyond INT_MAX, 2147483647, though SQLite stores it readily, and the lone byte E9
// is no complete UTF-8 sequence. SQLite does not hold ordinary columns to their declared types, so
// 'abc' can sit where a number belongs. The last two rows have no key that could be quoted, so
// their report has to describe the key instead.
INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedRowTest,
    ::testing::Values(
        MalformedRow { "BothValues", "INSERT INTO prefs VALUES('both', 1, 'one')", "'both'" },
        MalformedRow { "NeitherValue", "INSERT INTO prefs VALUES('neither', NULL, NULL)", "'neither'" },
        MalformedRow { "RealNumber", "INSERT INTO prefs VALUES('real', 2.5, NULL)", "'real'" },
        MalformedRow { "IntegerBeyondInt", "INSERT INTO prefs VALUES('huge', 9000000000, NULL)", "'huge'" },
        MalformedRow { "TextInTheIntColumn", "INSERT INTO prefs VALUES('word', 'abc', NULL)", "'word'" },
        MalformedRow { "BlobAsText", "INSERT INTO prefs VALUES('blob', NULL, X'00FF')", "'blob'" },
        MalformedRow { "MalformedUtf8Text", "INSERT INTO prefs VALUES('latin1', NULL, CAST(X'E9' AS TEXT))",
            "'latin1'" },
        MalformedRow { "BlobKey", "INSERT INTO prefs VALUES(X'01', 1, NULL)", "key is not UTF-8 text" },
        MalformedRow { "NullKey", "INSERT INTO prefs VALUES(NULL, 1, NULL)", "key is not UTF-8 text" }),
    [](const ::testing::TestParamInfo<MalformedRow>& info) { return std::string(info.param.name); });

}   // namespace
}   // namespace brimoza
