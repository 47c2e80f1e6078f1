#pragma once
// A block of bytes in a small container that records its layout version and
// whether it is encrypted. Encrypted blocks use AES-CBC under a PBKDF2 key and
// carry a digest of the plain bytes and the key that reveals any change.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/save/Crypto.h"

namespace game {

// What the header of a container said; filled as far as it could be read.
struct SecureFileInfo {
    std::int16_t layout = -1;
    bool encrypted = false;
};

class SecureFile {
public:
    static constexpr std::int16_t SECURE_FILE_FORMAT_VERSION_0 = 0;  // read only: SHA-1 digest
    static constexpr std::int16_t SECURE_FILE_FORMAT_VERSION_1 = 1;
    static constexpr std::int16_t SECURE_FILE_FORMAT_VERSION_CURRENT = 1;
    static constexpr std::int32_t KEY_SIZE_BITS = 256;
    static constexpr std::int32_t NB_DERIVATION_ITERATIONS = 1093;
    static constexpr std::int32_t IV_SIZE = 16;
    // Other iteration counts are read, up to this one: a damaged count must not
    // hold the game for hours in key derivation.
    static constexpr std::int32_t MAX_DERIVATION_ITERATIONS = 1'000'000;

    // Throws ArgumentError ("encryptionKey") when encryption is asked for with an
    // empty pass key, CryptoError when the cipher fails.
    // aCrypto: the library (the build's own unless a test compares two).
    static std::vector<std::uint8_t> WriteSecureFile(bool aEncryptContent, std::string_view aEncryptionKey,
                                                     std::span<const std::uint8_t> aContent,
                                                     const Crypto& aCrypto = GetCrypto());

    // Returns the plain content. Throws UnsupportedLayoutError, ArgumentError
    // (encrypted and no pass key), EndOfStreamError (cut short), CryptoError (bad
    // parameters), BadDecryptError (wrong pass key, nearly always) or TamperedError.
    static std::vector<std::uint8_t> ReadSecureFile(std::string_view aEncryptionKey,
                                                    std::span<const std::uint8_t> aInput,
                                                    SecureFileInfo* aInfo = nullptr,
                                                    const Crypto& aCrypto = GetCrypto());

    // PBKDF2-HMAC-SHA1 of the pass key's UTF-8 bytes; aKeySize in bytes.
    static std::vector<std::uint8_t> GetAesKey(std::string_view aEncryptionKey, std::span<const std::uint8_t> aSalt,
                                               std::size_t aKeySize, std::int32_t aDerivationIterations,
                                               const Crypto& aCrypto = GetCrypto());
    // SHA-256 (layout 1) or SHA-1 (layout 0) of the content followed by the key.
    static std::vector<std::uint8_t> ComputeHash_SHA256(std::span<const std::uint8_t> aContent,
                                                        std::span<const std::uint8_t> aAesKey,
                                                        const Crypto& aCrypto = GetCrypto());
    static std::vector<std::uint8_t> ComputeHash(std::span<const std::uint8_t> aContent,
                                                 std::span<const std::uint8_t> aAesKey,
                                                 const Crypto& aCrypto = GetCrypto());
};

}  // namespace game
