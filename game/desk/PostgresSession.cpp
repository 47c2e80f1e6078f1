// The ledger's PostgreSQL connection through libpq. A lost connection (a
// server restarted or stopped) fails the statement at hand; the next one
// reconnects and prepares the statements again.
#include <cstring>
#include <map>

#include <libpq-fe.h>

#include "game/desk/SqlSession.h"

namespace game::desk {
namespace {

constexpr const char* UNIQUE_VIOLATION = "23505";
// A desk waits at most this long for the server before saying "not recorded"
// (an address may set its own connect_timeout).
constexpr const char* CONNECT_TIMEOUT_SECONDS = "5";

// libpq ends most messages with a newline; it is cut so that the text can stand inside a longer
// line.
std::string Trimmed(std::string aMessage) {
    while (!aMessage.empty() && (aMessage.back() == '\n' || aMessage.back() == ' ')) aMessage.pop_back();
    return aMessage;
}

// Owns the connection from construction on. The statement list is kept as well, because prepared
// statements live in the server's session and are gone after a reconnect.
class PostgresSession final : public SqlSession {
public:
    explicit PostgresSession(PGconn* aConn) : mConn(aConn) {}
    ~PostgresSession() override { PQfinish(mConn); }

    ESqlDialect Dialect() const override { return ESqlDialect::Postgres; }

    bool Prepare(const std::vector<SqlStatement>& aStatements, SqlError& aError) override {
        // Kept before the first attempt, since Connected prepares from this list after a
        // reconnect. The copies hold only pointers, so the names and SQL texts must outlive the
        // session.
        mStatements = aStatements;
        return PrepareAll(aError);
    }

    bool Exec(std::string_view aName, const std::vector<SqlValue>& aParams, std::vector<SqlRow>* aRows,
              SqlError& aError) override {
        if (!Connected(aError)) return false;
        // Sized once and not grown, so the pointers taken from texts below stay valid until the
        // call. formats starts out as 0, libpq's text format.
        std::vector<std::string> texts(aParams.size());
        std::vector<const char*> values(aParams.size());
        std::vector<int> lengths(aParams.size());
        std::vector<int> formats(aParams.size());
        for (std::size_t i = 0; i < aParams.size(); ++i) {
            if (const auto* n = std::get_if<std::int64_t>(&aParams[i]))
                texts[i] = std::to_string(*n);
            else if (const auto* text = std::get_if<std::string>(&aParams[i]))
                texts[i] = *text;
            else {
                texts[i] = std::get<SqlBytes>(aParams[i]).data;
                formats[i] = 1;  // binary: bytea takes any bytes as they are
            }
            // Text parameters are read up to their NUL, which std::string supplies; the length
            // counts only for binary ones.
            values[i] = texts[i].data();
            lengths[i] = static_cast<int>(texts[i].size());
        }
        // A string_view need not end in NUL, and libpq takes a C string.
        const std::string name(aName);
        PGresult* result = PQexecPrepared(mConn, name.c_str(), static_cast<int>(aParams.size()), values.data(),
                                          lengths.data(), formats.data(), 0);
        const bool ok = Check(result, aError);
        if (ok && aRows) {
            for (int r = 0; r < PQntuples(result); ++r) {
                SqlRow row;
                // PQgetvalue gives an empty string for NULL, as SqlRow expects. The values are
                // copied here because PQclear frees them.
                for (int c = 0; c < PQnfields(result); ++c) row.emplace_back(PQgetvalue(result, r, c));
                aRows->push_back(std::move(row));
            }
        }
        PQclear(result);
        return ok;
    }

    bool Run(const std::string& aSql, SqlError& aError) override {
        if (!Connected(aError)) return false;
        // PQexecParams takes one command per call, so a string holding two statements fails.
        PGresult* result = PQexecParams(mConn, aSql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        const bool ok = Check(result, aError);
        PQclear(result);
        return ok;
    }

private:
    bool Connected(SqlError& aError) {
        if (PQstatus(mConn) == CONNECTION_OK) return true;
        PQreset(mConn);
        if (PQstatus(mConn) != CONNECTION_OK) {
            aError.message = LastError();
            return false;
        }
        return PrepareAll(aError);
    }

    bool PrepareAll(SqlError& aError) {
        for (const SqlStatement& s : mStatements) {
            // No parameter types are given, so the server infers them from the SQL; that is why
            // Exec can send integers as text.
            PGresult* result = PQprepare(mConn, s.name, s.sql, 0, nullptr);
            const bool ok = Check(result, aError);
            PQclear(result);
            if (!ok) return false;
        }
        return true;
    }

    // Leaves clearing the result to the caller. A null result, which libpq returns when it is out
    // of memory or could not send the command, counts as a fatal error and takes its text from the
    // connection.
    bool Check(PGresult* aResult, SqlError& aError) {
        const ExecStatusType status = aResult ? PQresultStatus(aResult) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
        const char* state = aResult ? PQresultErrorField(aResult, PG_DIAG_SQLSTATE) : nullptr;
        aError.uniqueViolation = state && std::strcmp(state, UNIQUE_VIOLATION) == 0;
        aError.message = aResult && *PQresultErrorMessage(aResult) ? Trimmed(PQresultErrorMessage(aResult)) : LastError();
        return false;
    }

    std::string LastError() const {
        const std::string message = Trimmed(PQerrorMessage(mConn));
        return message.empty() ? "the server cannot be reached" : message;
    }

    PGconn* mConn;
    std::vector<SqlStatement> mStatements;
};

}  // namespace

std::unique_ptr<SqlSession> OpenPostgresSession(const std::string& aAddress, SqlError& aError) {
    // Later entries win: dbname comes second and is expanded as an address (the final 1), so a
    // connect_timeout inside it replaces the 5 seconds.
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {CONNECT_TIMEOUT_SECONDS, aAddress.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn) {
        aError.message = "out of memory";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied first, since the message belongs to conn, and conn must be finished even when
        // connecting failed.
        aError.message = Trimmed(PQerrorMessage(conn));
        PQfinish(conn);
        return nullptr;
    }
    // Notices (such as "relation already exists, skipping") are not the desk's business.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    return std::make_unique<PostgresSession>(conn);
}

}  // namespace game::desk
