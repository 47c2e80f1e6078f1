// The ledger under the conditions a venue meets: eight desks on one
// PostgreSQL server, a desk killed mid-redemption, a full disk, a server that
// stops, and hostile texts. Each PostgreSQL test starts a server of its own.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/loc/Localization.h"
#include "game/desk/Desk.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PostgresTest.h"

namespace {

namespace desk = game::desk;
using desk::ERefusal;
using eng::TICKS_PER_SECOND;

const eng::Ticks NOW = eng::calendar::FromCivil(2026, 12, 20, 18, 0, 0);

// The i-th of many distinct fresh codes: made within the last minute.
std::string NthCode(int aIndex) {
    const auto& names = game::ConstellationNames();
    return std::string(names[static_cast<std::size_t>(aIndex) % names.size()]) + ":" +
           std::to_string(NOW - 60 * TICKS_PER_SECOND + aIndex);
}

std::unique_ptr<desk::Ledger> Open(const std::string& aWhere) {
    std::string why;
    auto ledger = desk::OpenLedger(aWhere, why);
    EXPECT_TRUE(ledger) << why;
    return ledger;
}

// Rows of a query against the server, every column as text (bytea as its bytes).
std::vector<std::vector<std::string>> PostgresRows(const std::string& aAddress, const char* aSql) {
    PGconn* conn = PQconnectdb(aAddress.c_str());
    PGresult* result = PQexecParams(conn, aSql, 0, nullptr, nullptr, nullptr, nullptr, 1);
    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(conn);
    for (int r = 0; r < PQntuples(result); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < PQnfields(result); ++c)
            row.emplace_back(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c)));
        rows.push_back(std::move(row));
    }
    PQclear(result);
    PQfinish(conn);
    return rows;
}

std::vector<std::vector<std::string>> SqliteRows(const std::string& aFile, const char* aSql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(aFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, aSql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, c));
            row.emplace_back(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Every redemption row is whole: its code is its constellation and its time.
void ExpectWholeRows(const std::vector<std::vector<std::string>>& aRows) {
    for (const auto& row : aRows) {
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[0], row[1] + ":" + row[2]);
    }
}

const char* WHOLE_ROWS_SQL = "SELECT code, constellation, made_ticks FROM redemptions";

// Texts a phone screen, a forged code or a prankster may show.
std::vector<std::string> HostileTexts() {
    return {"Bear:1'); DROP TABLE redemptions; --",
            "'; DELETE FROM refusals; SELECT '",
            "Bear\":\"1",
            std::string("Bear:\0" "639333864000000000", 24),
            std::string("Bear:639333864000000000\0", 24),
            "Ours\xff\xfe:\xc3\x28",
            "$1 $2 ? :name @x",
            std::string(10 * 1024, 'x'),
            "Bear:639333864000000000\nFox:639333864000000000"};
}

void ExpectHostileTextsKeptHarmlessly(desk::Ledger& aLedger,
                                      const std::function<std::vector<std::vector<std::string>>(const char*)>& aRows) {
    desk::Desk front(aLedger, {}, "front");
    const std::vector<std::string> texts = HostileTexts();
    for (const std::string& text : texts) {
        const desk::Verdict verdict = front.Check(text, NOW);
        EXPECT_FALSE(verdict.accepted);
        EXPECT_EQ(verdict.reason, ERefusal::Malformed) << text.substr(0, 40);
    }
    const auto kept = aRows("SELECT text_bytes, text_length, reason FROM refusals ORDER BY id");
    ASSERT_EQ(kept.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(kept[i][0], texts[i].substr(0, desk::KEPT_REFUSED_BYTES));
        EXPECT_EQ(kept[i][2], "malformed");
    }
    // The tables are all there, and a good code still goes through.
    EXPECT_TRUE(front.Check(NthCode(1), NOW).accepted);
    EXPECT_EQ(aRows("SELECT code FROM redemptions").size(), 1u);
}

TEST(DeskLedgerSqlite, HostileTextsAreRefusedAndKeptAsBytes) {
    testing_support::TempDir dir;
    const std::string file = dir / "ledger.sqlite";
    auto ledger = Open(file);
    ASSERT_TRUE(ledger);
    ExpectHostileTextsKeptHarmlessly(*ledger, [&](const char* aSql) { return SqliteRows(file, aSql); });
}

TEST(DeskLedgerPostgres, HostileTextsAreRefusedAndKeptAsBytes) {
    testing_support::PostgresServer server;
    SKYHUNT_START_POSTGRES(server);
    auto ledger = Open(server.Address());
    ASSERT_TRUE(ledger);
    // Binary results: bytea as its bytes (the bigint length as 8 bytes, not compared).
    ExpectHostileTextsKeptHarmlessly(*ledger, [&](const char* aSql) { return PostgresRows(server.Address(), aSql); });
}

// Eight desks, one server, 1000 codes: a tenth shown twice at one desk, fifty
// shown at two desks at the same moment. Each code is accepted exactly once.
TEST(DeskLedgerPostgres, EightDesksAcceptEveryCodeExactlyOnce) {
    testing_support::PostgresServer server;
    SKYHUNT_START_POSTGRES(server);
    constexpr int DESKS = 8, CODES = 1000, SHOWN_TWICE = 100, AT_TWO_DESKS = 50;
    // Each desk's queue; the first AT_TWO_DESKS codes go to two desks together, in lockstep.
    std::vector<std::vector<std::string>> queues(DESKS);
    int repeats = AT_TWO_DESKS;
    for (int i = 0; i < CODES; ++i) {
        std::vector<std::string>& queue = queues[static_cast<std::size_t>(i % DESKS)];
        if (i >= AT_TWO_DESKS) queue.push_back(NthCode(i));
        if (i % (CODES / SHOWN_TWICE) == 0) {
            queue.push_back(NthCode(i));  // shown again a little later
            ++repeats;
        }
    }
    std::barrier together(2);
    std::mutex lock;
    std::map<std::string, int> accepted;
    std::map<std::string, int> refusedAsRedeemed;
    std::atomic<int> failures{0};
    std::vector<std::thread> desks;
    for (int d = 0; d < DESKS; ++d) {
        desks.emplace_back([&, d] {
            std::string why;
            auto ledger = desk::OpenLedger(server.Address(), why);  // desks start together: the schema is made once
            if (!ledger) {
                ++failures;
                return;
            }
            desk::Desk front(*ledger, {}, "desk-" + std::to_string(d));
            const auto judge = [&](const std::string& aCode) {
                const desk::Verdict verdict = front.Check(aCode, NOW);
                std::lock_guard guard(lock);
                if (verdict.accepted)
                    ++accepted[aCode];
                else if (verdict.reason == ERefusal::AlreadyRedeemed)
                    ++refusedAsRedeemed[aCode];
                else
                    ++failures;
            };
            if (d < 2) {
                for (int i = 0; i < AT_TWO_DESKS; ++i) {
                    together.arrive_and_wait();
                    judge(NthCode(i));
                }
            }
            for (const std::string& code : queues[static_cast<std::size_t>(d)]) judge(code);
        });
    }
    for (auto& t : desks) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(accepted.size(), static_cast<std::size_t>(CODES));
    for (const auto& [code, count] : accepted) EXPECT_EQ(count, 1) << code;
    int redeemedAgain = 0;
    for (const auto& [code, count] : refusedAsRedeemed) redeemedAgain += count;
    EXPECT_EQ(redeemedAgain, repeats);
    const auto rows = PostgresRows(server.Address(), "SELECT count(*)::text, count(DISTINCT code)::text FROM redemptions");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], std::to_string(CODES));
    EXPECT_EQ(rows[0][1], std::to_string(CODES));
}

// With one reward per constellation per cooldown, two desks showing
// different Bear codes at the same moment reward one of them.
TEST(DeskLedgerPostgres, TheCooldownRuleHoldsBetweenDesks) {
    testing_support::PostgresServer server;
    SKYHUNT_START_POSTGRES(server);
    desk::DeskSettings settings;
    settings.onePerCooldown = true;
    settings.cooldownSeconds = 3600;
    constexpr int ROUNDS = 20;
    std::barrier together(2);
    std::atomic<int> accepted{0}, cooling{0};
    std::vector<std::thread> desks;
    for (int d = 0; d < 2; ++d) {
        desks.emplace_back([&, d] {
            std::string why;
            auto ledger = desk::OpenLedger(server.Address(), why);
            ASSERT_TRUE(ledger) << why;
            desk::Desk front(*ledger, settings, "desk-" + std::to_string(d));
            for (int i = 0; i < ROUNDS; ++i) {
                together.arrive_and_wait();
                const desk::Verdict verdict = front.Check("Bear:" + std::to_string(NOW - 2 * i - d), NOW);
                (verdict.accepted ? accepted : cooling) += 1;
                EXPECT_TRUE(verdict.accepted || verdict.reason == ERefusal::CooldownRunning) << desk::ReasonKey(verdict.reason);
            }
        });
    }
    for (auto& t : desks) t.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(cooling, 2 * ROUNDS - 1);
}

TEST(DeskLedgerPostgres, AStoppedServerIsNotRecordedAndTheDeskComesBack) {
    testing_support::PostgresServer server;
    SKYHUNT_START_POSTGRES(server);
    auto ledger = Open(server.Address());
    ASSERT_TRUE(ledger);
    desk::Desk front(*ledger, {}, "front");
    ASSERT_TRUE(front.Check(NthCode(1), NOW).accepted);
    server.Stop();
    const desk::Verdict down = front.Check(NthCode(2), NOW);
    EXPECT_FALSE(down.accepted);
    EXPECT_EQ(down.reason, ERefusal::NotRecorded);
    EXPECT_FALSE(down.why.empty());
    eng::Localization texts;
    std::string why;
    ASSERT_TRUE(desk::LoadDeskTexts(SKYHUNT_SOURCE_CONTENT, texts, why));
    EXPECT_EQ(desk::DescribeVerdict(down, texts).detail.rfind("Not recorded, do not hand out", 0), 0u);
    ASSERT_TRUE(server.StartAgain()) << server.Problem();
    // The code that was not recorded can be redeemed now, on the same desk.
    EXPECT_TRUE(front.Check(NthCode(2), NOW).accepted);
    EXPECT_EQ(front.Check(NthCode(1), NOW).reason, ERefusal::AlreadyRedeemed);
}

// The codes a desk printed as accepted before it was killed.
std::set<std::string> AcceptedLines(const std::string& aOutput) {
    std::set<std::string> codes;
    std::istringstream lines(aOutput);
    for (std::string line; std::getline(lines, line);) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_discarded() && json.value("accepted", false)) codes.insert(json["text"].get<std::string>());
    }
    return codes;
}

// Runs `skyhunt desk check` on many codes in a child and kills it with
// SIGKILL once it has printed some verdicts; returns what it printed.
std::string KillDeskMidway(const std::string& aLedger, const std::string& aContent, int aCodes) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        std::vector<std::string> args = {"skyhunt", "desk", "check", "--json", "--ledger", aLedger, "--content", aContent,
                                         "--clock", eng::calendar::FormatIso8601(NOW), "--desk", "doomed"};
        for (int i = 0; i < aCodes; ++i) args.push_back(NthCode(i));
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        _exit(app::Run(static_cast<int>(argv.size()), argv.data()));
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    int lines = 0;
    while (lines < aCodes / 3) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
        lines = static_cast<int>(std::count(output.begin(), output.end(), '\n'));
    }
    kill(child, SIGKILL);
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the desk finished before it was killed";
    return output;
}

TEST(DeskLedgerSqlite, ADeskKilledMidRedemptionLeavesWholeRowsAndNoFalseAcceptance) {
    testing_support::TempDir dir;
    const std::string file = dir / "ledger.sqlite";
    const std::set<std::string> shown = AcceptedLines(KillDeskMidway(file, SKYHUNT_SOURCE_CONTENT, 3000));
    ASSERT_GT(shown.size(), 0u);
    auto ledger = Open(file);  // opens after the crash (the WAL recovered)
    ASSERT_TRUE(ledger);
    EXPECT_EQ(SqliteRows(file, "PRAGMA integrity_check")[0][0], "ok");
    const auto rows = SqliteRows(file, WHOLE_ROWS_SQL);
    ExpectWholeRows(rows);
    std::set<std::string> stored;
    for (const auto& row : rows) stored.insert(row[0]);
    for (const std::string& code : shown) EXPECT_TRUE(stored.count(code)) << code << " was shown accepted, not stored";
    // At most the one in flight was stored without being shown.
    EXPECT_LE(stored.size(), shown.size() + 1);
}

TEST(DeskLedgerPostgres, ADeskKilledMidRedemptionLeavesWholeRowsAndNoFalseAcceptance) {
    testing_support::PostgresServer server;
    SKYHUNT_START_POSTGRES(server);
    const std::set<std::string> shown =
        AcceptedLines(KillDeskMidway(server.Address(), SKYHUNT_SOURCE_CONTENT, 3000));
    ASSERT_GT(shown.size(), 0u);
    const auto rows = PostgresRows(server.Address(), "SELECT code, constellation, made_ticks::text FROM redemptions");
    ExpectWholeRows(rows);
    std::set<std::string> stored;
    for (const auto& row : rows) stored.insert(row[0]);
    for (const std::string& code : shown) EXPECT_TRUE(stored.count(code)) << code << " was shown accepted, not stored";
    EXPECT_LE(stored.size(), shown.size() + 1);
}

// A ledger file that cannot grow (RLIMIT_FSIZE: writes past it fail as on a
// full disk): the desk says "not recorded" and accepts nothing it did not store.
TEST(DeskLedgerSqlite, AFullDiskIsNotRecordedAndNothingFalseIsAccepted) {
    testing_support::TempDir dir;
    const std::string file = dir / "ledger.sqlite";
    {
        auto ledger = Open(file);
        ASSERT_TRUE(ledger);
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::string why;
        auto ledger = desk::OpenLedger(file, why);
        if (!ledger) _exit(2);
        signal(SIGXFSZ, SIG_IGN);
        std::uintmax_t largest = 0;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code error;
            largest = std::max(largest, std::filesystem::file_size(file + suffix, error) + 0);
        }
        const rlimit limit{largest + 32 * 1024, largest + 32 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        desk::Desk front(*ledger, {}, "full");
        std::string out;
        int notRecorded = 0;
        for (int i = 0; i < 2000 && notRecorded < 3; ++i) {
            const desk::Verdict verdict = front.Check(NthCode(i), NOW);
            out += (verdict.accepted ? "accepted " : verdict.reason == ERefusal::NotRecorded ? "not-recorded " : "other ") +
                   NthCode(i) + "\n";
            notRecorded += verdict.reason == ERefusal::NotRecorded;
        }
        (void)!write(pipeFds[1], out.data(), out.size());
        _exit(0);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::set<std::string> accepted, notRecorded;
    std::istringstream lines(output);
    for (std::string kind, code; lines >> kind >> code;) {
        EXPECT_NE(kind, "other") << code;
        (kind == "accepted" ? accepted : notRecorded).insert(code);
    }
    ASSERT_EQ(notRecorded.size(), 3u) << "the file never filled up";
    ASSERT_GT(accepted.size(), 0u);
    // With room again: every accepted code is there and no refused one.
    auto ledger = Open(file);
    ASSERT_TRUE(ledger);
    std::set<std::string> stored;
    for (const auto& row : SqliteRows(file, "SELECT code FROM redemptions")) stored.insert(row[0]);
    EXPECT_EQ(stored, accepted);
    desk::Desk front(*ledger, {}, "full");
    EXPECT_TRUE(front.Check(*notRecorded.begin(), NOW).accepted);
}

}  // namespace
