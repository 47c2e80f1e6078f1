#pragma once
// The save's cryptography on mbedtls 2.28 (the browser build; natively for
// comparison with OpenSSL). Random bytes come from a CTR-DRBG seeded by
// getentropy(), which emscripten serves from crypto.getRandomValues.
#include "game/save/Crypto.h"

namespace game {

class MbedtlsCrypto final : public Crypto {
public:
    // The one instance; the random generator is seeded on first use.
    [[nodiscard]] static const MbedtlsCrypto& Instance();

    [[nodiscard]] const char* Name() const override { return "mbedtls"; }
    void Cleanse(std::span<std::uint8_t> aBytes) const override;

protected:
    std::vector<std::uint8_t> DoPbkdf2(HashKind aHash, std::string_view aPassword, std::span<const std::uint8_t> aSalt,
                                       std::uint32_t aIterations, std::size_t aKeyBytes) const override;
    std::vector<std::uint8_t> DoAesCbc(bool aEncrypt, std::span<const std::uint8_t> aKey,
                                       std::span<const std::uint8_t> aIv,
                                       std::span<const std::uint8_t> aInput) const override;
    std::vector<std::uint8_t> DoHash(HashKind aHash,
                                     std::initializer_list<std::span<const std::uint8_t>> aParts) const override;
    void DoRandomBytes(std::span<std::uint8_t> aOut) const override;
};

}  // namespace game
