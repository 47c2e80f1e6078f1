/*
 * Wraps save content in a small header and, when asked, encrypts it with AES-CBC under a key
 * derived from the pass key. The header carries what the reader needs to derive the same key
 * again: iteration count, key size and IV. A digest over the plain content and the derived key is
 * stored before the cipher text and compared after decryption. WriteSecureFile and ReadSecureFile
 * must agree on the order and width of each field.
 */
#include "game/save/SecureFile.h"

#include <string>

#include "game/save/BinaryStream.h"
#include "game/save/Crypto.h"
#include "game/save/SaveErrors.h"

namespace game {
namespace {

void CheckPassKey(std::string_view aEncryptionKey) {
    if (aEncryptionKey.empty()) throw ArgumentError("Argument cannot be null or empty.", "encryptionKey");
}

}  // namespace

std::vector<std::uint8_t> SecureFile::GetAesKey(std::string_view aEncryptionKey, std::span<const std::uint8_t> aSalt,
                                                std::size_t aKeySize, std::int32_t aDerivationIterations,
                                                const Crypto& aCrypto) {
    // On reading, the count comes from the file, so the range is checked before the work starts: a
    // damaged header cannot demand an endless derivation, and a negative count cannot turn into a
    // huge unsigned one.
    if (aDerivationIterations < 1 || aDerivationIterations > MAX_DERIVATION_ITERATIONS)
        throw CryptoError("key derivation iteration count out of range: " + std::to_string(aDerivationIterations));
    return aCrypto.Pbkdf2(HashKind::Sha1, aEncryptionKey, aSalt, static_cast<std::uint32_t>(aDerivationIterations),
                          aKeySize);
}

std::vector<std::uint8_t> SecureFile::ComputeHash_SHA256(std::span<const std::uint8_t> aContent,
                                                         std::span<const std::uint8_t> aAesKey, const Crypto& aCrypto) {
    // Content first, then key: the order is part of the file format, and swapping them would make
    // existing files fail the digest check.
    return aCrypto.Hash(HashKind::Sha256, {aContent, aAesKey});
}

std::vector<std::uint8_t> SecureFile::ComputeHash(std::span<const std::uint8_t> aContent,
                                                  std::span<const std::uint8_t> aAesKey, const Crypto& aCrypto) {
    return aCrypto.Hash(HashKind::Sha1, {aContent, aAesKey});
}

std::vector<std::uint8_t> SecureFile::WriteSecureFile(bool aEncryptContent, std::string_view aEncryptionKey,
                                                      std::span<const std::uint8_t> aContent, const Crypto& aCrypto) {
    if (aEncryptContent) CheckPassKey(aEncryptionKey);
    // 68 is the fixed part of the encrypted form: 2 + 2 for layout and flag, 4 + 4 + 4 for
    // iterations, key size and IV length, 16 for the IV, 4 for the digest length and 32 for a
    // SHA-256 digest. The last 16 leave room for a block of padding.
    BinaryWriter writer(68 + aContent.size() + 16);
    writer.WriteInt16(SECURE_FILE_FORMAT_VERSION_CURRENT);
    writer.WriteInt16(aEncryptContent ? 1 : 0);
    if (!aEncryptContent) {
        writer.WriteBytes(aContent);
        return writer.Release();
    }
    std::uint8_t iv[IV_SIZE];
    aCrypto.RandomBytes(iv);
    // The IV also serves as the salt. Being random for each write, it gives each file its own key,
    // and the reader finds it in the header.
    std::vector<std::uint8_t> key = GetAesKey(aEncryptionKey, iv, KEY_SIZE_BITS / 8, NB_DERIVATION_ITERATIONS, aCrypto);
    writer.WriteInt32(NB_DERIVATION_ITERATIONS);
    writer.WriteInt32(KEY_SIZE_BITS);
    writer.WriteInt32(IV_SIZE);
    writer.WriteBytes(iv);
    const std::vector<std::uint8_t> digest = ComputeHash_SHA256(aContent, key, aCrypto);
    writer.WriteInt32(static_cast<std::int32_t>(digest.size()));
    writer.WriteBytes(digest);
    writer.WriteBytes(aCrypto.AesCbcEncrypt(key, iv, aContent));
    aCrypto.Cleanse(key);
    return writer.Release();
}

std::vector<std::uint8_t> SecureFile::ReadSecureFile(std::string_view aEncryptionKey,
                                                     std::span<const std::uint8_t> aInput, SecureFileInfo* aInfo,
                                                     const Crypto& aCrypto) {
    SecureFileInfo info;
    BinaryReader reader(aInput);
    // Called after each header field, so the caller's info holds what was learned even when a
    // later step throws.
    const auto report = [&] {
        if (aInfo) *aInfo = info;
    };
    info.layout = reader.ReadInt16();
    report();
    if (info.layout != SECURE_FILE_FORMAT_VERSION_0 && info.layout != SECURE_FILE_FORMAT_VERSION_1)
        throw UnsupportedLayoutError("Unsupported SecureFile layout version: " + std::to_string(info.layout) + ".");
    info.encrypted = reader.ReadInt16() != 0;
    report();
    // The plain form has no further header fields: all that follows the flag is content, and the
    // pass key is not consulted.
    if (!info.encrypted) {
        const auto rest = reader.ReadBytes(reader.Remaining());
        return {rest.begin(), rest.end()};
    }
    CheckPassKey(aEncryptionKey);

    const std::int32_t iterations = reader.ReadInt32();
    const std::int32_t keySizeBits = reader.ReadInt32();
    const std::int32_t ivLength = reader.ReadInt32();
    // Has to come before the cast: -1 as a size_t would be an enormous length.
    if (ivLength < 0) throw CryptoError("negative IV length");
    const auto iv = reader.ReadBytes(static_cast<std::size_t>(ivLength));
    const std::int32_t digestLength = reader.ReadInt32();
    if (digestLength < 0) throw CryptoError("negative digest length");
    const auto storedDigest = reader.ReadBytes(static_cast<std::size_t>(digestLength));
    // The cipher text has no length field; it is whatever follows the digest.
    const auto cipherText = reader.ReadBytes(reader.Remaining());
    // Checked before the costly derivation: a cut-short file is told apart from a wrong key.
    if (cipherText.empty() || cipherText.size() % 16 != 0)
        throw EndOfStreamError("The input data is not a complete block.");
    if (keySizeBits <= 0 || keySizeBits % 8 != 0 || (keySizeBits != 128 && keySizeBits != 192 && keySizeBits != 256))
        throw CryptoError("Specified key is not a valid size for this algorithm.");
    if (ivLength != IV_SIZE)
        throw CryptoError("Specified initialization vector (IV) does not match the block size for this algorithm.");

    // The key size is stored in bits, so 256 asks for 32 bytes.
    std::vector<std::uint8_t> key =
        GetAesKey(aEncryptionKey, iv, static_cast<std::size_t>(keySizeBits / 8), iterations, aCrypto);
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> digest;
    try {
        plain = aCrypto.AesCbcDecrypt(key, iv, cipherText);
        // Layout 0 files carry a SHA-1 digest and layout 1 files a SHA-256 one. The choice follows
        // the file's own layout, so both kinds stay readable.
        digest = info.layout == SECURE_FILE_FORMAT_VERSION_0 ? ComputeHash(plain, key, aCrypto)
                                                             : ComputeHash_SHA256(plain, key, aCrypto);
    } catch (...) {
        // The key is wiped on this way out too, before the exception leaves the function.
        aCrypto.Cleanse(key);
        throw;
    }
    aCrypto.Cleanse(key);
    // A wrong key that happens to decrypt without an error is caught here, since both the text and
    // the key enter the digest.
    if (!ConstantTimeEquals(digest, storedDigest))
        throw TamperedError();
    return plain;
}

}  // namespace game
