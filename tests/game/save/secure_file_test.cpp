/*
 * Pins the byte format of the save container and the kind of error raised for each sort of damage.
 * Written files are taken apart by hand and decrypted through separate OpenSSL helpers, and
 * hand-built files are fed to the reader, so a mistake shared by writer and reader would still
 * show. An encrypted file holds a small header, the key parameters, the IV, a digest and the
 * cipher text; a plain one is the header followed by the content. Changing an offset or a
 * parameter here means changing what existing save files look like.
 */
#include "game/save/SecureFile.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <string>
#include <vector>

#include "game/save/SaveErrors.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/Fixtures.h"

using namespace game;
using testing_support::ByteBuilder;
using testing_support::Fixture;
using testing_support::FIXTURE_PASS_KEY;
using testing_support::FixtureContentV2;
using testing_support::Hex;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr const char* KEY = "a pass key";

// Reads four bytes with the lowest first: 45 04 00 00 gives 0x445, which is 1093. The value is
// built unsigned, so the top byte can be shifted without overflowing a signed type. The caller
// makes sure that four bytes exist at the offset.
std::int32_t I32At(const Bytes& aBytes, std::size_t aOffset) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(aBytes[aOffset + i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// PBKDF2 and AES through OpenSSL's one-shot calls, apart from the code under test.
Bytes Derive(const std::string& aPass, const Bytes& aSalt, int aIterations, int aBytes) {
    Bytes key(static_cast<std::size_t>(aBytes));
    // The length asked for is in bytes, while the file stores the key size in bits: 32 here
    // matches 256 there.
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(aPass.data(), static_cast<int>(aPass.size()), aSalt.data(),
                                static_cast<int>(aSalt.size()), aIterations, EVP_sha1(), aBytes, key.data()),
              1);
    return key;
}

Bytes Crypt(bool aEncrypt, const EVP_CIPHER* aCipher, const Bytes& aKey, const Bytes& aIv, const Bytes& aInput) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding can add up to one block of 16 bytes, so 16 bytes of input become 32. The buffer is
    // cut to the real length at the end.
    Bytes out(aInput.size() + 16);
    int n = 0, last = 0;
    EXPECT_EQ(EVP_CipherInit_ex(ctx, aCipher, nullptr, aKey.data(), aIv.data(), aEncrypt ? 1 : 0), 1);
    EXPECT_EQ(EVP_CipherUpdate(ctx, out.data(), &n, aInput.data(), static_cast<int>(aInput.size())), 1);
    EXPECT_EQ(EVP_CipherFinal_ex(ctx, out.data() + n, &last), 1);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + last));
    return out;
}

// The digest covers the content followed by the derived key, so it can't be recomputed from the
// content alone. aData is taken by value because the key is appended to it.
Bytes Sha256(Bytes aData, const Bytes& aKey) {
    aData.insert(aData.end(), aKey.begin(), aKey.end());
    Bytes digest(32);
    unsigned int length = 0;
    EXPECT_EQ(EVP_Digest(aData.data(), aData.size(), digest.data(), &length, EVP_sha256(), nullptr), 1);
    return digest;
}

// The failure ReadSecureFile raises for aInput, as a type test.
template <class E>
bool FailsWith(const Bytes& aInput, const std::string& aKey = KEY) {
    // True for E or a type derived from it. Another exception and a successful read both give
    // false, so a failed check does not say which of the two happened.
    try {
        SecureFile::ReadSecureFile(aKey, aInput);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

}  // namespace

TEST(SecureFile, PlainContainerIsTheHeaderThenTheContent) {
    const Bytes abc = {'a', 'b', 'c'};
    const Bytes file = SecureFile::WriteSecureFile(false, "", abc);
    // Two bytes of layout version, 1, then two bytes of flag, 0 for plain, both lowest byte first.
    EXPECT_EQ(Hex(file), "01 00 00 00 61 62 63");
    SecureFileInfo info;
    EXPECT_EQ(SecureFile::ReadSecureFile("", file, &info), abc);
    EXPECT_EQ(info.layout, 1);
    EXPECT_FALSE(info.encrypted);
    EXPECT_EQ(SecureFile::ReadSecureFile(KEY, file), abc);  // a key does not matter for a plain file
}

TEST(SecureFile, EncryptedContainerMatchesTheLayoutAndDecryptsIndependently) {
    // The sizes sit around the block limit: empty, one byte, one short of a block, exactly one
    // block, and the content size of a default save.
    for (const std::size_t n : {0u, 1u, 15u, 16u, 1203u}) {
        Bytes content(n);
        for (std::size_t i = 0; i < n; ++i) content[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const Bytes file = SecureFile::WriteSecureFile(true, KEY, content);
        // Padding adds at least one byte, so a full block gains another: 15 bytes give 68 + 16 =
        // 84, 16 bytes give 68 + 32 = 100, and 1203 give 1284.
        ASSERT_EQ(file.size(), 68 + 16 * (n / 16 + 1)) << n;
        EXPECT_EQ(Hex({file[0], file[1], file[2], file[3]}), "01 00 01 00");
        // From here the fields are the iterations at 4, the key size in bits at 8, the IV length
        // at 12, the IV itself at 16, the digest length at 32, the digest at 36 and the cipher
        // text from 68.
        EXPECT_EQ(I32At(file, 4), 1093);
        EXPECT_EQ(I32At(file, 8), 256);
        EXPECT_EQ(I32At(file, 12), 16);
        EXPECT_EQ(I32At(file, 32), 32);

        const Bytes iv(file.begin() + 16, file.begin() + 32);
        // The IV also serves as the salt, so a new IV means a new key.
        const Bytes key = Derive(KEY, iv, 1093, 32);
        EXPECT_EQ(Bytes(file.begin() + 36, file.begin() + 68), Sha256(content, key)) << n;
        EXPECT_EQ(Crypt(false, EVP_aes_256_cbc(), key, iv, Bytes(file.begin() + 68, file.end())), content) << n;

        SecureFileInfo info;
        EXPECT_EQ(SecureFile::ReadSecureFile(KEY, file, &info), content);
        EXPECT_TRUE(info.encrypted);
    }
    EXPECT_EQ(SecureFile::WriteSecureFile(true, KEY, {}).size(), 84u);
}

TEST(SecureFile, EveryWriteHasAFreshIv) {
    const Bytes content(100, 0x42);
    const Bytes first = SecureFile::WriteSecureFile(true, KEY, content);
    const Bytes second = SecureFile::WriteSecureFile(true, KEY, content);
    // The first 16 bytes are the header and the parameters, which don't vary between writes.
    EXPECT_EQ(Bytes(first.begin(), first.begin() + 16), Bytes(second.begin(), second.begin() + 16));
    EXPECT_NE(Bytes(first.begin() + 16, first.begin() + 32), Bytes(second.begin() + 16, second.begin() + 32));
    // The digest differs even for equal content, because the key that goes into it was derived
    // from a different IV.
    EXPECT_NE(Bytes(first.begin() + 36, first.begin() + 68), Bytes(second.begin() + 36, second.begin() + 68));
    EXPECT_NE(Bytes(first.begin() + 68, first.end()), Bytes(second.begin() + 68, second.end()));
}

TEST(SecureFile, ReadsContainersWrittenElsewhereIncludingLayout0AndOtherParameters) {
    const Bytes content = FixtureContentV2();
    EXPECT_EQ(SecureFile::ReadSecureFile(FIXTURE_PASS_KEY, Fixture("save_v2_encrypted.foo")), content);
    SecureFileInfo info;
    EXPECT_EQ(SecureFile::ReadSecureFile(FIXTURE_PASS_KEY, Fixture("save_v2_layout0.foo"), &info), content);
    EXPECT_EQ(info.layout, 0);

    // AES-128 under 2000 iterations: the reader takes the parameters from the file.
    const Bytes iv(16, 0x5A);
    const Bytes key = Derive(KEY, iv, 2000, 16);
    const Bytes file = ByteBuilder()
                           .I16(1).I16(1).I32(2000).I32(128).I32(16).Raw(iv)
                           .I32(32).Raw(Sha256(content, key))
                           .Raw(Crypt(true, EVP_aes_128_cbc(), key, iv, content))
                           .Bytes();
    EXPECT_EQ(SecureFile::ReadSecureFile(KEY, file), content);

    // Any non-zero flag means encrypted.
    Bytes flagged = Fixture("save_v2_encrypted.foo");
    // Byte 2 is the low byte of the flag, which then reads as 5 instead of 1.
    flagged[2] = 5;
    EXPECT_EQ(SecureFile::ReadSecureFile(FIXTURE_PASS_KEY, flagged), content);
}

TEST(SecureFile, FailuresOfEachKind) {
    const Bytes good = SecureFile::WriteSecureFile(true, KEY, Bytes(1203, 0x33));

    Bytes layout2 = good;
    layout2[0] = 2;
    // Caught by hand because the text is checked too. FAIL() runs if nothing is thrown, and an
    // exception of another type leaves the test and fails it.
    try {
        SecureFile::ReadSecureFile(KEY, layout2);
        FAIL();
    } catch (const UnsupportedLayoutError& e) {
        EXPECT_STREQ(e.what(), "Unsupported SecureFile layout version: 2.");
    }

    Bytes digest = good;
    // Byte 50 is inside the stored digest, so the content decrypts correctly and then fails the
    // comparison.
    digest[50] ^= 0x01;
    EXPECT_TRUE(FailsWith<TamperedError>(digest));
    Bytes cipher = good;
    cipher[68 + 5] ^= 0x80;  // first block: garbles the start, the padding stays valid
    EXPECT_TRUE(FailsWith<TamperedError>(cipher));
    try {
        SecureFile::ReadSecureFile(KEY, digest);
    } catch (const TamperedError& e) {
        EXPECT_STREQ(e.what(), "SecureFile has been tampered with!");
    }

    // A wrong key mostly shows as bad padding, but now and then the garbage ends in valid padding
    // and the digest catches it. The IV is random, so either error has to be accepted.
    const auto wrongKey = [&](const Bytes& aFile) {
        return FailsWith<BadDecryptError>(aFile, "another key") || FailsWith<TamperedError>(aFile, "another key");
    };
    EXPECT_TRUE(wrongKey(good));
    EXPECT_TRUE(wrongKey(Fixture("save_v2_encrypted.foo")));

    try {
        SecureFile::ReadSecureFile("", good);
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "encryptionKey");
        EXPECT_STREQ(e.what(), "Argument cannot be null or empty.");
    }
    EXPECT_THROW(SecureFile::WriteSecureFile(true, "", Bytes{1}), ArgumentError);

    // Overwrites one header field, lowest byte first, in a copy of the good file. Going through an
    // unsigned value gives -1 the bytes FF FF FF FF.
    const auto withField = [&](std::size_t aOffset, std::int32_t aValue) {
        Bytes file = good;
        for (int i = 0; i < 4; ++i) file[aOffset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(aValue) >> (8 * i));
        return file;
    };
    EXPECT_TRUE(FailsWith<CryptoError>(withField(4, 0)));           // no iterations
    EXPECT_TRUE(FailsWith<CryptoError>(withField(4, 0x7FFFFFFF)));  // hours of derivation
    EXPECT_TRUE(FailsWith<CryptoError>(withField(8, 100)));         // no such AES key size
    EXPECT_TRUE(FailsWith<EndOfStreamError>(withField(12, 0x7FFFFFFF)));
    EXPECT_TRUE(FailsWith<CryptoError>(withField(12, -1)));
    // A digest one byte shorter makes the cipher text start at 67, leaving 1217 bytes, one more
    // than 76 whole blocks.
    EXPECT_TRUE(FailsWith<EndOfStreamError>(withField(32, 31)));  // the cipher text no longer has whole blocks
    Bytes shortDigest = Fixture("save_v2_layout0.foo");
    shortDigest[0] = 1;  // a 20-byte SHA-1 digest where layout 1 has 32 bytes
    EXPECT_TRUE(FailsWith<TamperedError>(shortDigest, FIXTURE_PASS_KEY));
}

TEST(SecureFile, EveryCutShortFileFailsCleanly) {
    const Bytes good = SecureFile::WriteSecureFile(true, KEY, Bytes(100, 0x11));
    // The full file has 68 + 112 = 180 bytes, so lengths 0 to 179 are tried.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(length));
        try {
            SecureFile::ReadSecureFile(KEY, cut);
            ADD_FAILURE() << "length " << length << " read without failure";
        } catch (const EndOfStreamError&) {
            // A cut in the header, before the first whole block or inside a block counts as a
            // stream that ended early.
            EXPECT_TRUE(length < 68 + 16 || (length - 68) % 16 != 0) << length;
        } catch (const BadDecryptError&) {
        } catch (const TamperedError&) {
            // Cuts at 84, 100, 116 and so on up to 164 leave whole blocks, so they get as far as
            // decryption and fail there on the padding or afterwards on the digest.
            EXPECT_EQ((length - 68) % 16, 0u) << length;  // whole blocks only
        }
    }
}
