// The ledger's SQLite connection: one file, written in WAL mode with full
// syncs, so that a committed redemption survives a crash or a power cut.
#include <map>

#include <sqlite3.h>

#include "game/desk/SqlSession.h"

namespace game::desk {
namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;  // another desk on the same file holds the write lock

// Owns the database handle and the statements prepared on it. Each statement is compiled once and
// reused by name, so Exec leaves it reset on success and on failure; one left halfway through its
// rows could keep a transaction open.
class SqliteSession final : public SqlSession {
public:
    explicit SqliteSession(sqlite3* aDb) : mDb(aDb) {}
    ~SqliteSession() override {
        // Statements go first: sqlite3_close_v2 keeps the connection alive until its last
        // statement is finalized.
        for (auto& [name, statement] : mStatements) sqlite3_finalize(statement);
        sqlite3_close_v2(mDb);
    }

    ESqlDialect Dialect() const override { return ESqlDialect::Sqlite; }

    bool Prepare(const std::vector<SqlStatement>& aStatements, SqlError& aError) override {
        for (const SqlStatement& s : aStatements) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v3(mDb, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
                return Fail(aError);
            mStatements[s.name] = statement;
        }
        return true;
    }

    bool Exec(std::string_view aName, const std::vector<SqlValue>& aParams, std::vector<SqlRow>* aRows,
              SqlError& aError) override {
        const auto found = mStatements.find(aName);
        if (found == mStatements.end()) {
            aError.message = "no statement " + std::string(aName);
            return false;
        }
        sqlite3_stmt* statement = found->second;
        // A reset keeps the old bindings, so they are cleared separately; a parameter not given
        // this time is then NULL and not the last call's value.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < aParams.size(); ++i) {
            // Parameters are written $1, $2, ... as for PostgreSQL; SQLite numbers them by first use.
            const std::string name = "$" + std::to_string(i + 1);
            // In SQL that names $2 before $1, $2 has index 1, so binding by i + 1 would swap the
            // values.
            const int index = sqlite3_bind_parameter_index(statement, name.c_str());
            if (index == 0) continue;
            int rc = SQLITE_OK;
            if (const auto* n = std::get_if<std::int64_t>(&aParams[i]))
                rc = sqlite3_bind_int64(statement, index, *n);
            else if (const auto* text = std::get_if<std::string>(&aParams[i]))
                rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            else {
                const auto& bytes = std::get<SqlBytes>(aParams[i]).data;
                rc = sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) return Fail(aError);
        }
        while (true) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // The message and the code describe the connection's latest call, so both are read
                // before the reset.
                Fail(aError);
                aError.uniqueViolation = sqlite3_extended_errcode(mDb) == SQLITE_CONSTRAINT_UNIQUE;
                sqlite3_reset(statement);
                return false;
            }
            if (!aRows) continue;
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // The pointer holds only until the next step and is null for NULL, so the row
                // stores a copy, empty in that case.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(text ? text : "");
            }
            aRows->push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return true;
    }

    bool Run(const std::string& aSql, SqlError& aError) override {
        // Fail returns false, so the result is true only when sqlite3_exec succeeded. Rows, such
        // as the one journal_mode answers with, are dropped.
        return sqlite3_exec(mDb, aSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || Fail(aError);
    }

private:
    bool Fail(SqlError& aError) {
        aError.message = sqlite3_errmsg(mDb);
        return false;
    }

    sqlite3* mDb;
    std::map<std::string, sqlite3_stmt*, std::less<>> mStatements;
};

}  // namespace

std::unique_ptr<SqlSession> OpenSqliteSession(const std::string& aFile, SqlError& aError) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out the connection's own lock, so two threads must not use one session at the
    // same time.
    const int rc = sqlite3_open_v2(aFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which carries the message and has to be
        // closed; it is null when memory ran out, and closing null does nothing.
        aError.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    auto session = std::make_unique<SqliteSession>(db);
    if (!session->Run("PRAGMA journal_mode=WAL", aError) || !session->Run("PRAGMA synchronous=FULL", aError) ||
        !session->Run("PRAGMA foreign_keys=ON", aError))
        return nullptr;
    return session;
}

}  // namespace game::desk
