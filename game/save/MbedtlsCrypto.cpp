/*
 * Implements the save's key derivation, AES-CBC, digests and random bytes on mbedtls. Each
 * derivation, cipher or digest call builds its own context inside a Scoped wrapper, so a throw at
 * any step still frees it. Random bytes differ: one generator object is shared by all callers,
 * seeded once and guarded by a mutex. Library error codes become CryptoError through ThrowMbedtls,
 * except that cipher text with bad padding or an incomplete block becomes BadDecryptError, which
 * callers can tell apart.
 */
#include "game/save/MbedtlsCrypto.h"

#include <mbedtls/cipher.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/error.h>
#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/platform_util.h>
#include <mbedtls/version.h>
#include <unistd.h>
#if __has_include(<sys/random.h>)
#include <sys/random.h>
#endif

#include <algorithm>
#include <mutex>
#include <string>

#include "game/save/SaveErrors.h"

// The version number holds major, minor and patch in one byte each from the top: 0x021C0000 is
// 2.28.0 (0x1C is 28) and 0x03000000 is 3.0.0, so a 3.x library stops the build here.
static_assert(MBEDTLS_VERSION_NUMBER >= 0x021C0000 && MBEDTLS_VERSION_NUMBER < 0x03000000,
              "written for the mbedtls 2.28 interface");

namespace game {
namespace {

// The readable text exists only when the library was built with its error strings; otherwise the
// bare number goes into the message.
[[noreturn]] void ThrowMbedtls(const char* aWhat, int aCode) {
    std::string message = aWhat;
#if defined(MBEDTLS_ERROR_C)
    char detail[128];
    mbedtls_strerror(aCode, detail, sizeof detail);
    message += ": ";
    message += detail;
#else
    message += ": mbedtls error " + std::to_string(aCode);
#endif
    throw CryptoError(message);
}

// Every kind other than Sha1 maps to SHA-256. The lookup gives null when the library was built
// without that digest.
const mbedtls_md_info_t* MdFor(HashKind aHash) {
    const mbedtls_md_info_t* info =
        mbedtls_md_info_from_type(aHash == HashKind::Sha1 ? MBEDTLS_MD_SHA1 : MBEDTLS_MD_SHA256);
    if (!info) throw CryptoError("a cryptographic algorithm is not available");
    return info;
}

// Owns an mbedtls context for the length of a call.
template <class T, void (*Init)(T*), void (*Free)(T*)>
struct Scoped {
    T ctx;
    // Init has to come before any other use, because the destructor runs Free even when a later
    // setup step failed; mbedtls accepts freeing a context that was only initialised.
    Scoped() { Init(&ctx); }
    ~Scoped() { Free(&ctx); }
    // A copy would hold the same internal pointers and free them a second time.
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
};
using MdContext = Scoped<mbedtls_md_context_t, mbedtls_md_init, mbedtls_md_free>;
using CipherContext = Scoped<mbedtls_cipher_context_t, mbedtls_cipher_init, mbedtls_cipher_free>;

// The system's strong source: getentropy() (the kernel natively, crypto.getRandomValues in the browser).
int GetEntropySource(void*, unsigned char* aOutput, std::size_t aLength, std::size_t* aWritten) {
    std::size_t done = 0;
    // Larger requests are split: 600 bytes are fetched as 256, 256 and 88.
    while (done < aLength) {
        const std::size_t chunk = std::min<std::size_t>(aLength - done, 256);  // getentropy's limit
        if (getentropy(aOutput + done, chunk) != 0) {
            *aWritten = done;
            // A non-zero code makes mbedtls give up gathering entropy, so the failure reaches
            // whoever is seeding or reseeding.
            return MBEDTLS_ERR_ENTROPY_SOURCE_FAILED;
        }
        done += chunk;
    }
    *aWritten = done;
    return 0;
}

// A CTR-DRBG seeded once from getentropy() and reseeded by mbedtls on its interval.
class RandomGenerator {
public:
    // A failure is stored instead of thrown, so the object is fully built and its destructor still
    // frees both contexts. The stored error then makes every Fill throw; seeding is not tried
    // again.
    RandomGenerator() {
        mbedtls_entropy_init(&mEntropy);
        mbedtls_ctr_drbg_init(&mDrbg);
        // The 32 is the least number of bytes this source must deliver before mbedtls releases any
        // entropy.
        mSeedError = mbedtls_entropy_add_source(&mEntropy, GetEntropySource, nullptr, 32, MBEDTLS_ENTROPY_SOURCE_STRONG);
        static constexpr unsigned char PERSONALIZATION[] = "skyhunt save";
        // The length leaves out the terminating NUL: 12 of the array's 13 bytes are mixed into the
        // seed.
        if (mSeedError == 0)
            mSeedError = mbedtls_ctr_drbg_seed(&mDrbg, mbedtls_entropy_func, &mEntropy, PERSONALIZATION,
                                               sizeof PERSONALIZATION - 1);
    }
    ~RandomGenerator() {
        // The generator keeps a pointer to the entropy context for reseeding, so it is released
        // first.
        mbedtls_ctr_drbg_free(&mDrbg);
        mbedtls_entropy_free(&mEntropy);
    }
    RandomGenerator(const RandomGenerator&) = delete;
    RandomGenerator& operator=(const RandomGenerator&) = delete;

    void Fill(std::span<std::uint8_t> aOut) {
        // Each draw changes the generator's state, and mbedtls locks it by itself only when built
        // with threading support.
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mSeedError != 0) ThrowMbedtls("no random bytes (the generator has no seed)", mSeedError);
        std::size_t done = 0;
        while (done < aOut.size()) {
            // mbedtls refuses a larger single request. With a limit of 1024, 2500 bytes are drawn
            // as 1024, 1024 and 452.
            const std::size_t chunk = std::min<std::size_t>(aOut.size() - done, MBEDTLS_CTR_DRBG_MAX_REQUEST);
            // A draw may also reseed, so it can fail long after a good start. The chunks already
            // written stay in aOut, which must not be used after a throw.
            if (const int error = mbedtls_ctr_drbg_random(&mDrbg, aOut.data() + done, chunk); error != 0)
                ThrowMbedtls("no random bytes", error);
            done += chunk;
        }
    }

private:
    std::mutex mMutex;
    mbedtls_entropy_context mEntropy;
    mbedtls_ctr_drbg_context mDrbg;
    // Zero means seeded. It is written only during construction.
    int mSeedError = 0;
};

}  // namespace

const MbedtlsCrypto& MbedtlsCrypto::Instance() {
    static const MbedtlsCrypto instance;
    return instance;
}

void MbedtlsCrypto::Cleanse(std::span<std::uint8_t> aBytes) const {
    // Unlike a plain memset before a free, this call is not dropped by the optimiser.
    mbedtls_platform_zeroize(aBytes.data(), aBytes.size());
}

std::vector<std::uint8_t> MbedtlsCrypto::DoPbkdf2(HashKind aHash, std::string_view aPassword,
                                                  std::span<const std::uint8_t> aSalt, std::uint32_t aIterations,
                                                  std::size_t aKeyBytes) const {
    MdContext md;
    // The final 1 asks for HMAC buffers, which PBKDF2 needs; a plain digest context would be
    // rejected.
    if (const int error = mbedtls_md_setup(&md.ctx, MdFor(aHash), 1); error != 0)
        ThrowMbedtls("cannot create a key derivation context", error);
    std::vector<std::uint8_t> key(aKeyBytes);
    const int error = mbedtls_pkcs5_pbkdf2_hmac(
        &md.ctx, reinterpret_cast<const unsigned char*>(aPassword.data()), aPassword.size(), aSalt.data(),
        aSalt.size(), aIterations, static_cast<std::uint32_t>(aKeyBytes), key.data());
    if (error != 0) {
        // A failed run may leave part of the key behind, so it is wiped before the vector's memory
        // is released.
        Cleanse(key);
        ThrowMbedtls("key derivation failed", error);
    }
    return key;
}

std::vector<std::uint8_t> MbedtlsCrypto::DoAesCbc(bool aEncrypt, std::span<const std::uint8_t> aKey,
                                                  std::span<const std::uint8_t> aIv,
                                                  std::span<const std::uint8_t> aInput) const {
    // Sizes other than 16 and 24 select AES-256; if the key is not 32 bytes then, setkey reports
    // the mismatch, since it is given the length in bits.
    const mbedtls_cipher_type_t type = aKey.size() == 16   ? MBEDTLS_CIPHER_AES_128_CBC
                                       : aKey.size() == 24 ? MBEDTLS_CIPHER_AES_192_CBC
                                                           : MBEDTLS_CIPHER_AES_256_CBC;
    const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(type);
    if (!info) throw CryptoError("a cryptographic algorithm is not available");
    CipherContext cipher;
    int error = mbedtls_cipher_setup(&cipher.ctx, info);
    if (error == 0)
        error = mbedtls_cipher_setkey(&cipher.ctx, aKey.data(), static_cast<int>(aKey.size() * 8),
                                      aEncrypt ? MBEDTLS_ENCRYPT : MBEDTLS_DECRYPT);
    if (error == 0) error = mbedtls_cipher_set_padding_mode(&cipher.ctx, MBEDTLS_PADDING_PKCS7);
    if (error != 0) ThrowMbedtls("cannot start AES", error);
    // PKCS#7 padding always adds 1 to 16 bytes, so 32 bytes encrypt to 48: one extra block is
    // exactly enough.
    std::vector<std::uint8_t> output(aInput.size() + AES_BLOCK_SIZE);
    std::size_t written = 0;
    error = mbedtls_cipher_crypt(&cipher.ctx, aIv.data(), aIv.size(), aInput.data(), aInput.size(), output.data(),
                                 &written);
    // On decryption these two codes mean the data is at fault, not the library. The output may
    // already hold decrypted blocks, so it is wiped before the throw.
    if (!aEncrypt && (error == MBEDTLS_ERR_CIPHER_INVALID_PADDING || error == MBEDTLS_ERR_CIPHER_FULL_BLOCK_EXPECTED)) {
        Cleanse(output);
        throw BadDecryptError();
    }
    if (error != 0) ThrowMbedtls("AES failed", error);
    output.resize(written);
    return output;
}

std::vector<std::uint8_t> MbedtlsCrypto::DoHash(HashKind aHash,
                                                std::initializer_list<std::span<const std::uint8_t>> aParts) const {
    const mbedtls_md_info_t* info = MdFor(aHash);
    MdContext md;
    // The 0 means a plain digest without HMAC.
    int error = mbedtls_md_setup(&md.ctx, info, 0);
    if (error == 0) error = mbedtls_md_starts(&md.ctx);
    // The parts are hashed as one run of bytes with no separators, so "ab", "c" gives the same
    // digest as "abc". After the first error the remaining steps are skipped and that error is
    // reported below.
    for (const auto& part : aParts)
        if (error == 0) error = mbedtls_md_update(&md.ctx, part.data(), part.size());
    std::vector<std::uint8_t> digest(mbedtls_md_get_size(info));
    if (error == 0) error = mbedtls_md_finish(&md.ctx, digest.data());
    if (error != 0) ThrowMbedtls("digest failed", error);
    return digest;
}

void MbedtlsCrypto::DoRandomBytes(std::span<std::uint8_t> aOut) const {
    static RandomGenerator generator;
    generator.Fill(aOut);
}

}  // namespace game
