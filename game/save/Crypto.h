#pragma once
// The cryptographic primitives of the save container and the install values,
// behind one interface so that a build can choose its library (OpenSSL on the
// desktop, mbedtls in the browser) and both give the same bytes. The public
// calls check their arguments once, so every library fails alike.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace game {

enum class HashKind : std::uint8_t { Sha1, Sha256 };

class Crypto {
public:
    static constexpr std::size_t AES_BLOCK_SIZE = 16;
    // Bounds the derived key: PBKDF2 allows more, no caller needs it.
    static constexpr std::size_t MAX_DERIVED_KEY_BYTES = 1024;

    virtual ~Crypto() = default;

    // The library's name ("openssl", "mbedtls").
    [[nodiscard]] virtual const char* Name() const = 0;

    // PBKDF2-HMAC of the password's bytes over aSalt. Throws CryptoError for a
    // count below 1 or a key size of 0 or above MAX_DERIVED_KEY_BYTES.
    [[nodiscard]] std::vector<std::uint8_t> Pbkdf2(HashKind aHash, std::string_view aPassword,
                                                   std::span<const std::uint8_t> aSalt, std::uint32_t aIterations,
                                                   std::size_t aKeyBytes) const;
    // AES-CBC with PKCS#7 padding under a 16, 24 or 32-byte key and a 16-byte IV
    // (CryptoError otherwise, with the messages the save reports).
    [[nodiscard]] std::vector<std::uint8_t> AesCbcEncrypt(std::span<const std::uint8_t> aKey,
                                                          std::span<const std::uint8_t> aIv,
                                                          std::span<const std::uint8_t> aPlain) const;
    // The inverse; throws BadDecryptError when the text is no whole number of
    // blocks or its padding is wrong (nearly always a wrong key).
    [[nodiscard]] std::vector<std::uint8_t> AesCbcDecrypt(std::span<const std::uint8_t> aKey,
                                                          std::span<const std::uint8_t> aIv,
                                                          std::span<const std::uint8_t> aCipher) const;
    // The digest of the parts one after the other.
    [[nodiscard]] std::vector<std::uint8_t> Hash(HashKind aHash,
                                                 std::initializer_list<std::span<const std::uint8_t>> aParts) const;
    // Fills aOut with bytes from the system's strong random source; throws CryptoError when there is none.
    void RandomBytes(std::span<std::uint8_t> aOut) const;
    // Overwrites aBytes with zeros in a way the compiler cannot leave out.
    virtual void Cleanse(std::span<std::uint8_t> aBytes) const = 0;

protected:
    // The library's work; arguments already checked.
    virtual std::vector<std::uint8_t> DoPbkdf2(HashKind aHash, std::string_view aPassword,
                                               std::span<const std::uint8_t> aSalt, std::uint32_t aIterations,
                                               std::size_t aKeyBytes) const = 0;
    virtual std::vector<std::uint8_t> DoAesCbc(bool aEncrypt, std::span<const std::uint8_t> aKey,
                                               std::span<const std::uint8_t> aIv,
                                               std::span<const std::uint8_t> aInput) const = 0;
    virtual std::vector<std::uint8_t> DoHash(HashKind aHash,
                                             std::initializer_list<std::span<const std::uint8_t>> aParts) const = 0;
    virtual void DoRandomBytes(std::span<std::uint8_t> aOut) const = 0;
};

// The library this build was configured with (SKYHUNT_CRYPTO).
[[nodiscard]] const Crypto& GetCrypto();

// Byte-wise equality in a time that depends only on the sizes.
[[nodiscard]] bool ConstantTimeEquals(std::span<const std::uint8_t> aA, std::span<const std::uint8_t> aB);

}  // namespace game
