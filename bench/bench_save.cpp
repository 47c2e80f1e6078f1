// An encrypted save followed by a load, against the floor of the same run: two
// PBKDF2-HMAC-SHA1 derivations (1093 iterations, 32 bytes) and AES-256-CBC over
// the 1203 plain bytes each way. Each iteration times the floor and the save
// and load back to back, so both see the same machine state; the "ratio"
// counter is save-and-load time over floor time (target: at most 1.5).
#include <benchmark/benchmark.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/save/BinaryStream.h"
#include "game/save/SaveStore.h"
#include "game/save/SecureFile.h"
#include "game/save/Serializers.h"
#include "game/save/UserSave.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* PASS_KEY = "bench pass key";
constexpr std::size_t PLAIN_BYTES = 1203;

// The cheapest form of the required crypto: algorithms fetched once, contexts reused.
class Floor {
public:
    Floor() : mPlain(PLAIN_BYTES, 0x5C), mCipher(PLAIN_BYTES + 16), mBack(PLAIN_BYTES + 16) {}
    ~Floor() {
        EVP_CIPHER_CTX_free(mCtx);
        EVP_CIPHER_free(mAes);
        EVP_KDF_free(mKdf);
    }
    void Run() {
        std::uint8_t salt[16], key[32];
        RAND_bytes(salt, sizeof salt);
        Derive(salt, key);
        int n = 0, last = 0;
        EVP_EncryptInit_ex2(mCtx, mAes, key, salt, nullptr);
        EVP_EncryptUpdate(mCtx, mCipher.data(), &n, mPlain.data(), static_cast<int>(mPlain.size()));
        EVP_EncryptFinal_ex(mCtx, mCipher.data() + n, &last);
        const int cipherBytes = n + last;
        Derive(salt, key);
        EVP_DecryptInit_ex2(mCtx, mAes, key, salt, nullptr);
        EVP_DecryptUpdate(mCtx, mBack.data(), &n, mCipher.data(), cipherBytes);
        EVP_DecryptFinal_ex(mCtx, mBack.data() + n, &last);
        benchmark::DoNotOptimize(mBack.data());
    }

private:
    void Derive(const std::uint8_t* aSalt, std::uint8_t* aKey) {
        EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(mKdf);
        std::uint64_t iterations = 1093;
        char digest[] = "SHA1";
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(PASS_KEY),
                                              std::char_traits<char>::length(PASS_KEY)),
            OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(aSalt), 16),
            OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iterations),
            OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
            OSSL_PARAM_construct_end(),
        };
        EVP_KDF_derive(ctx, aKey, 32, params);
        EVP_KDF_CTX_free(ctx);
    }

    EVP_KDF* mKdf = EVP_KDF_fetch(nullptr, "PBKDF2", nullptr);
    EVP_CIPHER* mAes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    EVP_CIPHER_CTX* mCtx = EVP_CIPHER_CTX_new();
    std::vector<std::uint8_t> mPlain, mCipher, mBack;
};

void WithProgress(game::UserSave& aSave) {
    aSave.SetSetupCompleted(true);
    aSave.SetContestChance(2);
    for (int key = 0; key < 21; key += 3) {
        auto& data = *aSave.GetDictConstellationData().at(key);
        data.isFound = true;
        data.revealTime = 639333864000000000 + key;
    }
}

template <class Subject>
void Compare(benchmark::State& aState, Subject&& aSubject) {
    Floor floor;
    double floorSeconds = 0, subjectSeconds = 0;
    for (auto _ : aState) {
        const auto t0 = Clock::now();
        floor.Run();
        const auto t1 = Clock::now();
        aSubject();
        const auto t2 = Clock::now();
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double subject = std::chrono::duration<double>(t2 - t1).count();
        subjectSeconds += subject;
        aState.SetIterationTime(subject);
    }
    const double iterations = static_cast<double>(aState.iterations());
    aState.counters["floor_us"] = floorSeconds / iterations * 1e6;
    aState.counters["ratio"] = subjectSeconds / floorSeconds;
}

// The save pipeline without the disk: record, storage version, encrypted
// container, and back.
void BM_EncryptedSaveThenLoadInMemory(benchmark::State& aState) {
    game::UserSave save;
    WithProgress(save);
    Compare(aState, [&] {
        game::BinaryWriter writer(1280);
        writer.WriteInt32(0);
        game::SerializerClass<game::UserSave>::Write(writer, save);
        const std::vector<std::uint8_t> file = game::SecureFile::WriteSecureFile(true, PASS_KEY, writer.Data());
        const std::vector<std::uint8_t> plain = game::SecureFile::ReadSecureFile(PASS_KEY, file);
        game::BinaryReader reader(plain, &game::SaveRecordTypes());
        reader.ReadInt32();
        std::shared_ptr<game::UserSave> loaded;
        game::SerializerClass<game::UserSave>::Read(reader, loaded);
        benchmark::DoNotOptimize(loaded.get());
    });
}

// The whole thing the game does: a crash-safe write (two syncs) and a read, in
// $TMPDIR (or /tmp). The syncs cost what the storage makes them cost.
void BM_EncryptedSaveThenLoadOnDisk(benchmark::State& aState) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir =
        std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("skyhunt-bench-" + std::to_string(::getpid()));
    eng::Log::SetStderrEnabled(false);
    {
        game::SaveSettings settings;
        settings.dataDir = dir.string();
        settings.passKey = PASS_KEY;
        game::SaveStore store(settings);
        WithProgress(store.GetUserSave());
        Compare(aState, [&] {
            if (!store.Save() || store.Load() != game::SaveStore::ELoadResult::Loaded) aState.SkipWithError("save failed");
        });
    }
    eng::Log::SetStderrEnabled(true);
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_EncryptedSaveThenLoadInMemory)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_EncryptedSaveThenLoadOnDisk)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_MAIN();
