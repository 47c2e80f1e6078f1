/*
 * Implements the save's key derivation, AES-CBC, digests and random bytes on OpenSSL's EVP
 * interface. Algorithm objects are fetched together into one shared table, but a missing one is
 * reported only when an operation asks for it. Derivation, cipher and digest calls each own a
 * fresh context through a unique_ptr, so a throw at any step frees it. Failures become CryptoError
 * with OpenSSL's queued reason, while a decryption that fails in its final step becomes
 * BadDecryptError.
 */
#include "game/save/OpenSslCrypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <string>

#include "game/save/SaveErrors.h"

namespace game {
namespace {

// Fetched once; OpenSSL keeps them for the life of the program.
struct Algorithms {
    // A fetch gives null when no loaded provider offers the algorithm. The null stays in the table
    // until Need turns it into an error.
    EVP_KDF* pbkdf2 = EVP_KDF_fetch(nullptr, "PBKDF2", nullptr);
    EVP_CIPHER* aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    EVP_CIPHER* aes192 = EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr);
    EVP_CIPHER* aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
};

const Algorithms& Algo() {
    // Built on the first call; C++ makes that initialisation happen once even when threads race
    // for it.
    static const Algorithms algorithms;
    return algorithms;
}

// Takes the oldest entry of this thread's error queue, normally the root cause, and clears the
// rest so that a later failure does not report a stale reason. With an empty queue the message is
// aWhat alone.
[[noreturn]] void ThrowCrypto(const char* aWhat) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string message = aWhat;
    if (code != 0) {
        char detail[256];
        ERR_error_string_n(code, detail, sizeof detail);
        message += ": ";
        message += detail;
    }
    throw CryptoError(message);
}

// Passes a fetched algorithm through or throws when it is null. The result is const, which is why
// DoPbkdf2 has to cast it for EVP_KDF_CTX_new.
template <class T>
const T* Need(const T* aAlgorithm) {
    if (!aAlgorithm) ThrowCrypto("a cryptographic algorithm is not available");
    return aAlgorithm;
}

const EVP_MD* MdFor(HashKind aHash) { return Need(aHash == HashKind::Sha1 ? Algo().sha1 : Algo().sha256); }

// The default case stands for 32-byte keys. The cipher init calls take the key without a length
// and read as many bytes as the cipher needs, so the key must really have that size.
const EVP_CIPHER* AesForKeySize(std::size_t aKeyBytes) {
    switch (aKeyBytes) {
        case 16: return Need(Algo().aes128);
        case 24: return Need(Algo().aes192);
        default: return Need(Algo().aes256);
    }
}

// OpenSSL's contexts are opaque and must go back to their own free functions, not to delete; these
// deleters let unique_ptr do that.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* aCtx) const { EVP_CIPHER_CTX_free(aCtx); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* aCtx) const { EVP_MD_CTX_free(aCtx); }
};
struct KdfCtxFree {
    void operator()(EVP_KDF_CTX* aCtx) const { EVP_KDF_CTX_free(aCtx); }
};

}  // namespace

const OpenSslCrypto& OpenSslCrypto::Instance() {
    static const OpenSslCrypto instance;
    return instance;
}

// OPENSSL_cleanse is not removed by the optimiser, even when the memory is freed right afterwards.
void OpenSslCrypto::Cleanse(std::span<std::uint8_t> aBytes) const { OPENSSL_cleanse(aBytes.data(), aBytes.size()); }

std::vector<std::uint8_t> OpenSslCrypto::DoPbkdf2(HashKind aHash, std::string_view aPassword,
                                                  std::span<const std::uint8_t> aSalt, std::uint32_t aIterations,
                                                  std::size_t aKeyBytes) const {
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(EVP_KDF_CTX_new(const_cast<EVP_KDF*>(Need(Algo().pbkdf2))));
    if (!ctx) ThrowCrypto("cannot create a key derivation context");
    std::uint64_t iterations = aIterations;
    int noLowerBoundChecks = 1;  // read what other writers chose, however small
    const char* digestName = aHash == HashKind::Sha1 ? "SHA1" : "SHA256";
    // The entries hold addresses, not copies, so iterations, noLowerBoundChecks and the caller's
    // buffers must stay alive until the derive call returns. The end entry takes the place of a
    // count, and the 0 after the digest name lets OpenSSL measure the string.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(aPassword.data()),
                                          aPassword.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(aSalt.data()), aSalt.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iterations),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, const_cast<char*>(digestName), 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &noLowerBoundChecks),
        OSSL_PARAM_construct_end(),
    };
    std::vector<std::uint8_t> key(aKeyBytes);
    if (EVP_KDF_derive(ctx.get(), key.data(), key.size(), params) != 1) ThrowCrypto("key derivation failed");
    return key;
}

std::vector<std::uint8_t> OpenSslCrypto::DoAesCbc(bool aEncrypt, std::span<const std::uint8_t> aKey,
                                                  std::span<const std::uint8_t> aIv,
                                                  std::span<const std::uint8_t> aInput) const {
    // EVP lengths are int. Keeping one block in reserve means the padded size still fits, so
    // written + last cannot overflow below.
    if (aInput.size() > static_cast<std::size_t>(INT_MAX) - AES_BLOCK_SIZE) throw CryptoError("AES input too large");
    const EVP_CIPHER* cipher = AesForKeySize(aKey.size());
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) ThrowCrypto("cannot create a cipher context");
    // Padding is not set here because EVP contexts use PKCS#7 by default.
    const int init = aEncrypt ? EVP_EncryptInit_ex2(ctx.get(), cipher, aKey.data(), aIv.data(), nullptr)
                              : EVP_DecryptInit_ex2(ctx.get(), cipher, aKey.data(), aIv.data(), nullptr);
    if (init != 1) ThrowCrypto("cannot start AES");
    // Encrypting can add up to one full block of padding: 32 bytes become 48.
    std::vector<std::uint8_t> output(aInput.size() + AES_BLOCK_SIZE);
    int written = 0;
    int last = 0;
    const int update = aEncrypt ? EVP_EncryptUpdate(ctx.get(), output.data(), &written, aInput.data(),
                                                    static_cast<int>(aInput.size()))
                                : EVP_DecryptUpdate(ctx.get(), output.data(), &written, aInput.data(),
                                                    static_cast<int>(aInput.size()));
    if (update != 1) ThrowCrypto("AES failed");
    if (aEncrypt) {
        if (EVP_EncryptFinal_ex(ctx.get(), output.data() + written, &last) != 1) ThrowCrypto("AES failed");
    } else if (EVP_DecryptFinal_ex(ctx.get(), output.data() + written, &last) != 1) {
        // BadDecryptError carries its own text, so the queued error is dropped here; left in
        // place, it would show up in the next unrelated failure.
        ERR_clear_error();
        // The update step has already written decrypted blocks, which must not linger in freed
        // memory.
        Cleanse(output);
        throw BadDecryptError();
    }
    // Decrypting 32 bytes that hold 20 bytes of text writes 16 in the update and 4 in the final
    // step, so the 48-byte buffer shrinks to 20.
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

std::vector<std::uint8_t> OpenSslCrypto::DoHash(HashKind aHash,
                                                std::initializer_list<std::span<const std::uint8_t>> aParts) const {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // The null test comes first, so the init call never sees a missing context.
    if (!ctx || EVP_DigestInit_ex2(ctx.get(), MdFor(aHash), nullptr) != 1) ThrowCrypto("digest failed");
    // Feeding the parts in turn hashes them as if joined; their boundaries leave no mark in the
    // digest.
    for (const auto& part : aParts)
        if (EVP_DigestUpdate(ctx.get(), part.data(), part.size()) != 1) ThrowCrypto("digest failed");
    // Sized for the largest digest OpenSSL has, then cut to the reported length: 20 bytes for
    // SHA-1, 32 for SHA-256.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1) ThrowCrypto("digest failed");
    digest.resize(length);
    return digest;
}

void OpenSslCrypto::DoRandomBytes(std::span<std::uint8_t> aOut) const {
    // RAND_bytes takes an int, so a larger size would be mangled by the cast.
    if (aOut.size() > static_cast<std::size_t>(INT_MAX)) throw CryptoError("too many random bytes asked for");
    // Failure can be 0 or -1, hence the comparison with 1.
    if (RAND_bytes(aOut.data(), static_cast<int>(aOut.size())) != 1) ThrowCrypto("no random bytes");
}

}  // namespace game
