// The welcome desk's redemptions: one desk on its SQLite file, eight desks on
// one PostgreSQL server (started by this program, as the tests do), each
// against the floor of a bare insert of the same row through the same
// library in the same run; and a webcam picture of a code to its verdict.
// Counters: redemptions a second, p50 and p99 latency in milliseconds. The
// test server runs without fsync, so the PostgreSQL figures are the desks'
// and the protocol's cost, not a disk's.
#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/media/QrReader.h"
#include "engine/media/QrScene.h"
#include "engine/media/QrWriter.h"
#include "game/desk/Desk.h"
#include "tests/support/PostgresServer.h"

namespace {

namespace desk = game::desk;
using Clock = std::chrono::steady_clock;

const eng::Ticks NOW = eng::calendar::FromCivil(2026, 12, 20, 18, 0, 0);
constexpr int DESKS = 8;

// Distinct fresh codes: run-wide, so no two benchmarks share one.
std::string NextCode() {
    static std::atomic<std::int64_t> next{0};
    const std::int64_t n = next++;
    return std::string(game::ConstellationNames()[static_cast<std::size_t>(n % 21)]) + ":" +
           std::to_string(NOW - 60 * eng::TICKS_PER_SECOND + n);
}

void Report(benchmark::State& aState, std::vector<double>& aMilliseconds, double aSeconds) {
    std::sort(aMilliseconds.begin(), aMilliseconds.end());
    const auto at = [&](double aShare) {
        return aMilliseconds.empty() ? 0.0 : aMilliseconds[std::min(aMilliseconds.size() - 1,
                                                                    static_cast<std::size_t>(aShare * aMilliseconds.size()))];
    };
    aState.counters["per_s"] = static_cast<double>(aMilliseconds.size()) / aSeconds;
    aState.counters["p50_ms"] = at(0.5);
    aState.counters["p99_ms"] = at(0.99);
}

// Runs aWork(desk index, latencies) on aDesks threads at once; returns the wall time.
template <class Work>
double OnDesks(int aDesks, std::vector<double>& aMilliseconds, Work aWork) {
    std::mutex lock;
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int d = 0; d < aDesks; ++d)
        threads.emplace_back([&, d] {
            std::vector<double> mine;
            aWork(d, mine);
            std::lock_guard guard(lock);
            aMilliseconds.insert(aMilliseconds.end(), mine.begin(), mine.end());
        });
    for (auto& t : threads) t.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Step>
void Timed(std::vector<double>& aMilliseconds, Step aStep) {
    const auto start = Clock::now();
    aStep();
    aMilliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

// --- SQLite: one desk ---------------------------------------------------------------

void BM_SqliteDeskRedeem(benchmark::State& aState) {
    testing_support::TempDir dir;
    std::string why;
    auto ledger = desk::OpenLedger(dir / "ledger.sqlite", why);
    if (!ledger) return aState.SkipWithError(why.c_str());
    desk::Desk front(*ledger, {}, "front");
    std::vector<double> ms;
    const auto start = Clock::now();
    for (auto _ : aState)
        Timed(ms, [&] {
            if (!front.Check(NextCode(), NOW).accepted) aState.SkipWithError("a fresh code was refused");
        });
    Report(aState, ms, std::chrono::duration<double>(Clock::now() - start).count());
}

// The floor: the same row, inserted by one prepared statement on a file set up as the ledger is.
void BM_SqliteBareInsert(benchmark::State& aState) {
    testing_support::TempDir dir;
    std::string why;
    if (!desk::OpenLedger(dir / "ledger.sqlite", why)) return aState.SkipWithError(why.c_str());
    sqlite3* db = nullptr;
    sqlite3_open((dir / "ledger.sqlite").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO redemptions (code, constellation, made_ticks, desk, redeemed_ticks) "
                       "VALUES (?, 'Bear', ?, 'front', ?)",
                       -1, &insert, nullptr);
    std::vector<double> ms;
    const auto start = Clock::now();
    for (auto _ : aState)
        Timed(ms, [&] {
            const std::string code = NextCode();
            sqlite3_bind_text(insert, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, NOW);
            sqlite3_bind_int64(insert, 3, NOW);
            if (sqlite3_step(insert) != SQLITE_DONE) aState.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(insert);
        });
    Report(aState, ms, std::chrono::duration<double>(Clock::now() - start).count());
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// --- PostgreSQL: eight desks on one server --------------------------------------------

testing_support::PostgresServer* gServer = nullptr;
constexpr int PER_DESK = 1000;

void BM_PostgresEightDesksRedeem(benchmark::State& aState) {
    if (!gServer) return aState.SkipWithError("no PostgreSQL server");
    std::vector<double> ms;
    double seconds = 0;
    for (auto _ : aState)
        seconds += OnDesks(DESKS, ms, [&](int aDesk, std::vector<double>& aMine) {
            std::string why;
            auto ledger = desk::OpenLedger(gServer->Address(), why);
            if (!ledger) return;
            desk::Desk front(*ledger, {}, "desk-" + std::to_string(aDesk));
            for (int i = 0; i < PER_DESK; ++i) Timed(aMine, [&] { front.Check(NextCode(), NOW); });
        });
    Report(aState, ms, seconds);
}

void BM_PostgresEightDesksBareInsert(benchmark::State& aState) {
    if (!gServer) return aState.SkipWithError("no PostgreSQL server");
    std::vector<double> ms;
    double seconds = 0;
    for (auto _ : aState)
        seconds += OnDesks(DESKS, ms, [&](int, std::vector<double>& aMine) {
            PGconn* conn = PQconnectdb(gServer->Address().c_str());
            PQclear(PQprepare(conn, "bare",
                              "INSERT INTO redemptions (code, constellation, made_ticks, desk, redeemed_ticks) "
                              "VALUES ($1, 'Bear', $2, 'front', $2)",
                              0, nullptr));
            const std::string ticks = std::to_string(NOW);
            for (int i = 0; i < PER_DESK; ++i)
                Timed(aMine, [&] {
                    const std::string code = NextCode();
                    const char* values[] = {code.c_str(), ticks.c_str()};
                    PQclear(PQexecPrepared(conn, "bare", 2, values, nullptr, nullptr, 0));
                });
            PQfinish(conn);
        });
    Report(aState, ms, seconds);
}

// --- A webcam picture to the verdict ----------------------------------------------------

// A 1280x720 webcam frame of a phone's screen held up to it (glow, pixel grid,
// moire, a slight turn); each run judges a new code.
void BM_WebcamPictureToVerdict(benchmark::State& aState) {
    testing_support::TempDir dir;
    std::string why;
    auto ledger = desk::OpenLedger(dir / "ledger.sqlite", why);
    if (!ledger) return aState.SkipWithError(why.c_str());
    desk::Desk front(*ledger, {}, "front");
    std::vector<eng::Bitmap> frames;
    for (int i = 0; i < 64; ++i) {
        const auto matrix = eng::EncodeQr(NextCode(), eng::SCREEN_QR_ERROR_CORRECTION, why);
        eng::QrSceneOptions scene;
        scene.screen = true;
        scene.codeSize = 0.35f;
        scene.rotation = static_cast<float>(i % 9 - 4) * 2.0f;
        scene.noise = 4;
        scene.seed = static_cast<std::uint32_t>(i + 1);
        frames.push_back(eng::MakeQrScene(*matrix, scene));
    }
    std::vector<double> ms;
    std::size_t next = 0;
    int judged = 0;
    const auto start = Clock::now();
    for (auto _ : aState) {
        const eng::Bitmap& frame = frames[next++ % frames.size()];
        Timed(ms, [&] {
            for (const auto& found : eng::ReadQrCodes(frame)) {
                benchmark::DoNotOptimize(front.Check(found.text, NOW));
                ++judged;
            }
        });
    }
    Report(aState, ms, std::chrono::duration<double>(Clock::now() - start).count());
    aState.counters["judged_share"] = static_cast<double>(judged) / static_cast<double>(ms.size());
}

BENCHMARK(BM_SqliteBareInsert)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteDeskRedeem)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgresEightDesksBareInsert)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostgresEightDesksRedeem)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebcamPictureToVerdict)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    testing_support::PostgresServer server;
    if (server.Start()) {
        // The schema, made once before the desks start.
        std::string why;
        if (desk::OpenLedger(server.Address(), why)) gServer = &server;
        else std::cerr << "bench_desk: the PostgreSQL ledger cannot be opened: " << why << "\n";
    } else {
        std::cerr << "bench_desk: no PostgreSQL server (" << server.Problem() << "); its benchmarks are skipped\n";
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
