#pragma once
// What the ledger needs of a database connection: named prepared statements
// with bound values, and a few fixed statements for the schema's migrations.
// SQLite and PostgreSQL each implement it; the ledger's logic is shared.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game::desk {

struct SqlBytes {
    std::string data;  // any bytes, NUL and invalid UTF-8 included
};
using SqlValue = std::variant<std::int64_t, std::string, SqlBytes>;
using SqlRow = std::vector<std::string>;  // every column as text (NULL as "")

struct SqlError {
    bool uniqueViolation = false;  // the insert met the unique key
    std::string message;
};

// The two dialects differ in a few words only.
enum class ESqlDialect { Sqlite, Postgres };

struct SqlStatement {
    const char* name;
    const char* sql;  // parameters $1, $2, ... in both dialects
};

class SqlSession {
public:
    virtual ~SqlSession() = default;
    virtual ESqlDialect Dialect() const = 0;
    // Prepares every statement once; a session that lost its connection
    // reconnects and prepares them again on its next Exec.
    virtual bool Prepare(const std::vector<SqlStatement>& aStatements, SqlError& aError) = 0;
    // Runs prepared statement aName; the rows it returns go to aRows when given.
    virtual bool Exec(std::string_view aName, const std::vector<SqlValue>& aParams, std::vector<SqlRow>* aRows,
                      SqlError& aError) = 0;
    // A fixed statement without parameters (the migrations' DDL).
    virtual bool Run(const std::string& aSql, SqlError& aError) = 0;
};

std::unique_ptr<SqlSession> OpenSqliteSession(const std::string& aFile, SqlError& aError);
std::unique_ptr<SqlSession> OpenPostgresSession(const std::string& aAddress, SqlError& aError);

}  // namespace game::desk
