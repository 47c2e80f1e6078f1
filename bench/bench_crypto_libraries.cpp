// The save container under each cryptography library: an encrypted write and
// read of 1203 plain bytes (two PBKDF2-HMAC-SHA1 derivations of 1093
// iterations, AES-256-CBC each way). Each iteration times OpenSSL and mbedtls
// back to back; the "ratio" counter is mbedtls time over OpenSSL time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "game/save/SecureFile.h"
#if defined(SKYHUNT_BENCH_MBEDTLS) && defined(SKYHUNT_BENCH_OPENSSL)
#include "game/save/MbedtlsCrypto.h"
#include "game/save/OpenSslCrypto.h"
#endif

namespace {

#if defined(SKYHUNT_BENCH_MBEDTLS) && defined(SKYHUNT_BENCH_OPENSSL)

using Clock = std::chrono::steady_clock;
constexpr const char* PASS_KEY = "bench pass key";

double WriteAndRead(const game::Crypto& aCrypto, const std::vector<std::uint8_t>& aPlain) {
    const auto start = Clock::now();
    const auto file = game::SecureFile::WriteSecureFile(true, PASS_KEY, aPlain, aCrypto);
    const auto back = game::SecureFile::ReadSecureFile(PASS_KEY, file, nullptr, aCrypto);
    benchmark::DoNotOptimize(back.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SaveContainerMbedtlsOverOpenSsl(benchmark::State& aState) {
    const std::vector<std::uint8_t> plain(1203, 0x5C);
    double openssl = 0, mbedtls = 0;
    for (auto _ : aState) {
        openssl += WriteAndRead(game::OpenSslCrypto::Instance(), plain);
        mbedtls += WriteAndRead(game::MbedtlsCrypto::Instance(), plain);
    }
    aState.counters["openssl_ms"] = 1000 * openssl / static_cast<double>(aState.iterations());
    aState.counters["mbedtls_ms"] = 1000 * mbedtls / static_cast<double>(aState.iterations());
    aState.counters["ratio"] = mbedtls / openssl;
}
BENCHMARK(BM_SaveContainerMbedtlsOverOpenSsl)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
