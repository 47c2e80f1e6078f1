/*
 * Checks arguments for the cryptographic calls and then passes them to the library chosen at
 * compile time. The public methods are non-virtual and forward to the protected Do... methods, so
 * a new backend implements only those and can rely on the checks made here. The same macro selects
 * both the included header and the instance that GetCrypto returns, and the two must stay in step.
 */
#include "game/save/Crypto.h"

#include <string>

#include "game/save/SaveErrors.h"

#if defined(SKYHUNT_CRYPTO_MBEDTLS)
#include "game/save/MbedtlsCrypto.h"
#else
#include "game/save/OpenSslCrypto.h"
#endif

namespace game {
namespace {

// The key is checked before the IV, so when both are wrong the key's message is the one reported.
void CheckAesArguments(std::span<const std::uint8_t> aKey, std::span<const std::uint8_t> aIv) {
    if (aKey.size() != 16 && aKey.size() != 24 && aKey.size() != 32)
        throw CryptoError("Specified key is not a valid size for this algorithm.");
    if (aIv.size() != Crypto::AES_BLOCK_SIZE)
        throw CryptoError("Specified initialization vector (IV) does not match the block size for this algorithm.");
}

}  // namespace

std::vector<std::uint8_t> Crypto::Pbkdf2(HashKind aHash, std::string_view aPassword,
                                         std::span<const std::uint8_t> aSalt, std::uint32_t aIterations,
                                         std::size_t aKeyBytes) const {
    if (aIterations < 1) throw CryptoError("key derivation needs at least one iteration");
    if (aKeyBytes == 0 || aKeyBytes > MAX_DERIVED_KEY_BYTES)
        throw CryptoError("derived key size out of range: " + std::to_string(aKeyBytes));
    return DoPbkdf2(aHash, aPassword, aSalt, aIterations, aKeyBytes);
}

std::vector<std::uint8_t> Crypto::AesCbcEncrypt(std::span<const std::uint8_t> aKey, std::span<const std::uint8_t> aIv,
                                                std::span<const std::uint8_t> aPlain) const {
    CheckAesArguments(aKey, aIv);
    return DoAesCbc(true, aKey, aIv, aPlain);
}

std::vector<std::uint8_t> Crypto::AesCbcDecrypt(std::span<const std::uint8_t> aKey, std::span<const std::uint8_t> aIv,
                                                std::span<const std::uint8_t> aCipher) const {
    CheckAesArguments(aKey, aIv);
    // PKCS#7 adds at least one byte, so even an empty plain text encrypts to 16 bytes and a valid
    // cipher text is never empty. A bad length raises the same error type as bad padding, so
    // callers handle one case.
    if (aCipher.empty() || aCipher.size() % AES_BLOCK_SIZE != 0) throw BadDecryptError();
    return DoAesCbc(false, aKey, aIv, aCipher);
}

std::vector<std::uint8_t> Crypto::Hash(HashKind aHash,
                                       std::initializer_list<std::span<const std::uint8_t>> aParts) const {
    return DoHash(aHash, aParts);
}

void Crypto::RandomBytes(std::span<std::uint8_t> aOut) const {
    // An empty span is a no-op and never reaches the library.
    if (!aOut.empty()) DoRandomBytes(aOut);
}

const Crypto& GetCrypto() {
#if defined(SKYHUNT_CRYPTO_MBEDTLS)
    return MbedtlsCrypto::Instance();
#else
    return OpenSslCrypto::Instance();
#endif
}

bool ConstantTimeEquals(std::span<const std::uint8_t> aA, std::span<const std::uint8_t> aB) {
    // Differing sizes return at once, so the time reveals a length mismatch but not the contents.
    if (aA.size() != aB.size()) return false;
    // Differences are gathered with OR and tested only after the last byte; an early exit would
    // show where the first mismatch lies. The volatile keeps the compiler from introducing such a
    // shortcut.
    volatile std::uint8_t difference = 0;
    for (std::size_t i = 0; i < aA.size(); ++i) difference = difference | static_cast<std::uint8_t>(aA[i] ^ aB[i]);
    return difference == 0;
}

}  // namespace game
