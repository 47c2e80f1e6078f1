#include "game/save/SecureFile.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <memory>
#include <string>

#include "game/save/BinaryStream.h"
#include "game/save/SaveErrors.h"

namespace game {
namespace {

// Fetched once; OpenSSL keeps them for the life of the program.
struct Algorithms {
    EVP_KDF* pbkdf2 = EVP_KDF_fetch(nullptr, "PBKDF2", nullptr);
    EVP_CIPHER* aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    EVP_CIPHER* aes192 = EVP_CIPHER_fetch(nullptr, "AES-192-CBC", nullptr);
    EVP_CIPHER* aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
};

const Algorithms& Algo() {
    static const Algorithms algorithms;
    return algorithms;
}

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

template <class T>
const T* Need(const T* aAlgorithm) {
    if (!aAlgorithm) ThrowCrypto("a cryptographic algorithm is not available");
    return aAlgorithm;
}

const EVP_CIPHER* AesForKeySize(std::size_t aKeyBytes) {
    switch (aKeyBytes) {
        case 16: return Need(Algo().aes128);
        case 24: return Need(Algo().aes192);
        case 32: return Need(Algo().aes256);
        default: throw CryptoError("Specified key is not a valid size for this algorithm.");
    }
}

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* aCtx) const { EVP_CIPHER_CTX_free(aCtx); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* aCtx) const { EVP_MD_CTX_free(aCtx); }
};
struct KdfCtxFree {
    void operator()(EVP_KDF_CTX* aCtx) const { EVP_KDF_CTX_free(aCtx); }
};

std::vector<std::uint8_t> Aes(bool aEncrypt, std::span<const std::uint8_t> aKey, std::span<const std::uint8_t> aIv,
                              std::span<const std::uint8_t> aInput) {
    const EVP_CIPHER* cipher = AesForKeySize(aKey.size());
    if (aIv.size() != static_cast<std::size_t>(SecureFile::IV_SIZE))
        throw CryptoError("Specified initialization vector (IV) does not match the block size for this algorithm.");
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) ThrowCrypto("cannot create a cipher context");
    const int init = aEncrypt ? EVP_EncryptInit_ex2(ctx.get(), cipher, aKey.data(), aIv.data(), nullptr)
                              : EVP_DecryptInit_ex2(ctx.get(), cipher, aKey.data(), aIv.data(), nullptr);
    if (init != 1) ThrowCrypto("cannot start AES");
    std::vector<std::uint8_t> output(aInput.size() + 16);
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
        ERR_clear_error();
        throw BadDecryptError();
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

std::vector<std::uint8_t> Digest(const EVP_MD* aMd, std::span<const std::uint8_t> aContent,
                                 std::span<const std::uint8_t> aKey) {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex2(ctx.get(), Need(aMd), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), aContent.data(), aContent.size()) != 1 ||
        EVP_DigestUpdate(ctx.get(), aKey.data(), aKey.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1)
        ThrowCrypto("digest failed");
    digest.resize(length);
    return digest;
}

void CheckPassKey(std::string_view aEncryptionKey) {
    if (aEncryptionKey.empty()) throw ArgumentError("Argument cannot be null or empty.", "encryptionKey");
}

}  // namespace

std::vector<std::uint8_t> SecureFile::GetAesKey(std::string_view aEncryptionKey, std::span<const std::uint8_t> aSalt,
                                                std::size_t aKeySize, std::int32_t aDerivationIterations) {
    if (aDerivationIterations < 1 || aDerivationIterations > MAX_DERIVATION_ITERATIONS)
        throw CryptoError("key derivation iteration count out of range: " + std::to_string(aDerivationIterations));
    std::unique_ptr<EVP_KDF_CTX, KdfCtxFree> ctx(EVP_KDF_CTX_new(const_cast<EVP_KDF*>(Need(Algo().pbkdf2))));
    if (!ctx) ThrowCrypto("cannot create a key derivation context");
    std::uint64_t iterations = static_cast<std::uint64_t>(aDerivationIterations);
    int noLowerBoundChecks = 1;  // read what other writers chose, however small
    char digestName[] = "SHA1";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(aEncryptionKey.data()),
                                          aEncryptionKey.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(aSalt.data()), aSalt.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iterations),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digestName, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &noLowerBoundChecks),
        OSSL_PARAM_construct_end(),
    };
    std::vector<std::uint8_t> key(aKeySize);
    if (EVP_KDF_derive(ctx.get(), key.data(), key.size(), params) != 1) ThrowCrypto("key derivation failed");
    return key;
}

std::vector<std::uint8_t> SecureFile::ComputeHash_SHA256(std::span<const std::uint8_t> aContent,
                                                         std::span<const std::uint8_t> aAesKey) {
    return Digest(Algo().sha256, aContent, aAesKey);
}

std::vector<std::uint8_t> SecureFile::ComputeHash(std::span<const std::uint8_t> aContent,
                                                  std::span<const std::uint8_t> aAesKey) {
    return Digest(Algo().sha1, aContent, aAesKey);
}

std::vector<std::uint8_t> SecureFile::WriteSecureFile(bool aEncryptContent, std::string_view aEncryptionKey,
                                                      std::span<const std::uint8_t> aContent) {
    if (aEncryptContent) CheckPassKey(aEncryptionKey);
    BinaryWriter writer(68 + aContent.size() + 16);
    writer.WriteInt16(SECURE_FILE_FORMAT_VERSION_CURRENT);
    writer.WriteInt16(aEncryptContent ? 1 : 0);
    if (!aEncryptContent) {
        writer.WriteBytes(aContent);
        return writer.Release();
    }
    std::uint8_t iv[IV_SIZE];
    if (RAND_bytes(iv, IV_SIZE) != 1) ThrowCrypto("no random bytes for the IV");
    std::vector<std::uint8_t> key = GetAesKey(aEncryptionKey, iv, KEY_SIZE_BITS / 8, NB_DERIVATION_ITERATIONS);
    writer.WriteInt32(NB_DERIVATION_ITERATIONS);
    writer.WriteInt32(KEY_SIZE_BITS);
    writer.WriteInt32(IV_SIZE);
    writer.WriteBytes(iv);
    const std::vector<std::uint8_t> digest = ComputeHash_SHA256(aContent, key);
    writer.WriteInt32(static_cast<std::int32_t>(digest.size()));
    writer.WriteBytes(digest);
    writer.WriteBytes(Aes(true, key, iv, aContent));
    OPENSSL_cleanse(key.data(), key.size());
    return writer.Release();
}

std::vector<std::uint8_t> SecureFile::ReadSecureFile(std::string_view aEncryptionKey,
                                                     std::span<const std::uint8_t> aInput, SecureFileInfo* aInfo) {
    SecureFileInfo info;
    BinaryReader reader(aInput);
    const auto report = [&] {
        if (aInfo) *aInfo = info;
    };
    info.layout = reader.ReadInt16();
    report();
    if (info.layout != SECURE_FILE_FORMAT_VERSION_0 && info.layout != SECURE_FILE_FORMAT_VERSION_1)
        throw UnsupportedLayoutError("Unsupported SecureFile layout version: " + std::to_string(info.layout) + ".");
    info.encrypted = reader.ReadInt16() != 0;
    report();
    if (!info.encrypted) {
        const auto rest = reader.ReadBytes(reader.Remaining());
        return {rest.begin(), rest.end()};
    }
    CheckPassKey(aEncryptionKey);

    const std::int32_t iterations = reader.ReadInt32();
    const std::int32_t keySizeBits = reader.ReadInt32();
    const std::int32_t ivLength = reader.ReadInt32();
    if (ivLength < 0) throw CryptoError("negative IV length");
    const auto iv = reader.ReadBytes(static_cast<std::size_t>(ivLength));
    const std::int32_t digestLength = reader.ReadInt32();
    if (digestLength < 0) throw CryptoError("negative digest length");
    const auto storedDigest = reader.ReadBytes(static_cast<std::size_t>(digestLength));
    const auto cipherText = reader.ReadBytes(reader.Remaining());
    // Checked before the costly derivation: a cut-short file is told apart from a wrong key.
    if (cipherText.empty() || cipherText.size() % 16 != 0)
        throw EndOfStreamError("The input data is not a complete block.");
    if (keySizeBits <= 0 || keySizeBits % 8 != 0 || (keySizeBits != 128 && keySizeBits != 192 && keySizeBits != 256))
        throw CryptoError("Specified key is not a valid size for this algorithm.");
    if (ivLength != IV_SIZE)
        throw CryptoError("Specified initialization vector (IV) does not match the block size for this algorithm.");

    std::vector<std::uint8_t> key = GetAesKey(aEncryptionKey, iv, static_cast<std::size_t>(keySizeBits / 8), iterations);
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> digest;
    try {
        plain = Aes(false, key, iv, cipherText);
        digest = info.layout == SECURE_FILE_FORMAT_VERSION_0 ? ComputeHash(plain, key) : ComputeHash_SHA256(plain, key);
    } catch (...) {
        OPENSSL_cleanse(key.data(), key.size());
        throw;
    }
    OPENSSL_cleanse(key.data(), key.size());
    if (digest.size() != storedDigest.size() || CRYPTO_memcmp(digest.data(), storedDigest.data(), digest.size()) != 0)
        throw TamperedError();
    return plain;
}

}  // namespace game
