#pragma once
// A fresh store of either kind for one test: SQLite in a scratch folder, or a schema of its own in the
// PostgreSQL that BRIMOZA_TEST_POSTGRESQL names, dropped after the test. The PostgreSQL case is
// skipped only when that variable is not set; a database it names that cannot be reached fails.
#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"
#include "support/ScratchFolder.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <pqxx/pqxx>
#include <random>

namespace brimoza::server::testing {

enum class Store {
    SQLite,
    PostgreSQL
};

inline std::string StoreName(const ::testing::TestParamInfo<Store>& info)
{
    return info.param == Store::SQLite ? "SQLite" : "PostgreSQL";
}

inline void PrintTo(Store store, std::ostream* out) { *out << (store == Store::SQLite ? "SQLite" : "PostgreSQL"); }

inline const char* PostgresUrl()
{
    const char* url = std::getenv("BRIMOZA_TEST_POSTGRESQL");
    return url && *url ? url : nullptr;
}

class FreshStore {
public:
    explicit FreshStore(Store store)
        : m_store(store)
    {
        if (store == Store::PostgreSQL) {
            m_schema = "test_" + std::to_string(std::random_device {}()) + std::to_string(std::random_device {}());
            pqxx::connection connection(PostgresUrl());
            pqxx::nontransaction(connection).exec("CREATE SCHEMA " + m_schema);
            std::string base = PostgresUrl();
            m_url = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + m_schema;
        }
    }
    ~FreshStore()
    {
        if (m_store == Store::PostgreSQL) {
            pqxx::connection connection(PostgresUrl());
            pqxx::nontransaction(connection).exec("DROP SCHEMA " + m_schema + " CASCADE");
        }
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    // A new connection to the same data each call, as a restarted server (or a second node) opens it.
    std::unique_ptr<Database> Open() const
    {
        if (m_store == Store::SQLite)
            return std::make_unique<SqliteDatabase>(m_folder.Path() / "data");
        return std::make_unique<PostgresDatabase>(m_url);
    }

private:
    Store m_store;
    ScratchFolder m_folder;
    std::string m_schema;
    std::string m_url;
};

// The base of every suite that runs against both stores.
class EitherStore : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override
    {
        if (GetParam() == Store::PostgreSQL && !PostgresUrl())
            GTEST_SKIP() << "no PostgreSQL to test against: set BRIMOZA_TEST_POSTGRESQL, or run the tests through "
                            "tests/server/with_postgresql.sh";
        m_store = std::make_unique<FreshStore>(GetParam());
    }
    FreshStore& Fresh() { return *m_store; }

private:
    std::unique_ptr<FreshStore> m_store;
};

}
