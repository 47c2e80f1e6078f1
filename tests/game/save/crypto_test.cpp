/*
 * Runs the same checks on each linked crypto library: published test vectors, bad input, random
 * bytes and opening stored saves. Libraries() collects the libraries as pointers, and each
 * CryptoLibrary test runs once per pointer and reaches its library through C(). SecureFile is
 * handed that same library, so a save is opened by the one under test and not by the build's
 * default. Where both libraries are linked, two more tests compare their results directly and
 * exchange saves between them.
 */
#include "game/save/Crypto.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/save/SaveErrors.h"
#include "game/save/SecureFile.h"
#include "tests/support/Fixtures.h"
#if defined(SKYHUNT_TEST_OPENSSL)
#include "game/save/OpenSslCrypto.h"
#endif
#if defined(SKYHUNT_TEST_MBEDTLS)
#include "game/save/MbedtlsCrypto.h"
#endif

using namespace game;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Takes two digits at a time, so "0c60" gives the bytes 0x0c and 0x60. An odd last digit is
// dropped, and an empty string gives no bytes.
Bytes FromHex(const std::string& aHex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < aHex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(aHex.substr(i, 2), nullptr, 16)));
    return out;
}

// The view carries its length, so a std::string with a zero byte inside is copied whole.
Bytes Text(std::string_view aText) { return {aText.begin(), aText.end()}; }

// Every library linked into the tests: the build's own and, where both are here, the other.
std::vector<const Crypto*> Libraries() {
    std::vector<const Crypto*> all;
#if defined(SKYHUNT_TEST_OPENSSL)
    all.push_back(&OpenSslCrypto::Instance());
#endif
#if defined(SKYHUNT_TEST_MBEDTLS)
    all.push_back(&MbedtlsCrypto::Instance());
#endif
    // Compares addresses, so the build's own library is not listed twice, which would give two
    // tests the same name. With neither macro defined it is the only entry, and the suite is never
    // empty.
    bool hasBuilt = false;
    for (const Crypto* c : all) hasBuilt = hasBuilt || c == &GetCrypto();
    if (!hasBuilt) all.push_back(&GetCrypto());
    return all;
}

class CryptoLibrary : public testing::TestWithParam<const Crypto*> {
protected:
    const Crypto& C() const { return *GetParam(); }
};

TEST_P(CryptoLibrary, Pbkdf2MatchesKnownAnswers) {
    struct Case {
        HashKind hash;
        // std::string and not a char pointer, because one case has a zero byte inside:
        // "pass\0word" must keep its 9 bytes instead of ending after 4.
        std::string password, salt;
        std::uint32_t iterations;
        // Some cases ask for more than one digest, 25 bytes from SHA-1's 20 and 64 from SHA-256's
        // 32, so the joining of derived blocks is covered too.
        std::size_t bytes;
        const char* expected;
    };
    // RFC 6070 (SHA-1) and the widely published SHA-256 vectors (RFC 7914 for the last).
    const Case cases[] = {
        {HashKind::Sha1, "password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {HashKind::Sha1, "password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {HashKind::Sha1, "password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {HashKind::Sha1, "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {HashKind::Sha1, std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
        {HashKind::Sha256, "password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {HashKind::Sha256, "password", "salt", 4096, 32,
         "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {HashKind::Sha256, "passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C().Pbkdf2(c.hash, c.password, Text(c.salt), c.iterations, c.bytes), FromHex(c.expected))
            << c.password << " x" << c.iterations;
    // Zero iterations and a zero length are refused, each tried with the other value valid.
    EXPECT_THROW((void)C().Pbkdf2(HashKind::Sha1, "p", Text("s"), 0, 16), CryptoError);
    EXPECT_THROW((void)C().Pbkdf2(HashKind::Sha1, "p", Text("s"), 1, 0), CryptoError);
}

TEST_P(CryptoLibrary, AesCbcMatchesNistVectorsWithPkcs7Padding) {
    // SP 800-38A F.2: four blocks; PKCS#7 then adds a whole block of padding.
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    // The keys are 16, 24 and 32 bytes long, for AES-128, AES-192 and AES-256.
    const struct {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
         "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const auto& c : cases) {
        const Bytes key = FromHex(c.key);
        const Bytes cipher = C().AesCbcEncrypt(key, iv, plain);
        // 64 bytes of text give 80 of cipher. This is an ASSERT because the next check reads the
        // first 64 bytes and must not run past a shorter result.
        ASSERT_EQ(cipher.size(), plain.size() + 16) << c.key;
        // The vectors have no padding, so the last 16 bytes are left out here and checked by the
        // decryption below.
        EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 64), FromHex(c.cipher)) << c.key;
        EXPECT_EQ(C().AesCbcDecrypt(key, iv, cipher), plain) << c.key;
    }
    // Short texts pad to one block and come back whole, the empty one too.
    const Bytes key(32, 7);
    for (const std::size_t n : {0u, 1u, 15u, 16u, 17u}) {
        const Bytes text(n, 0xA5);
        const Bytes cipher = C().AesCbcEncrypt(key, iv, text);
        // Padding adds at least one byte: 0, 1 and 15 bytes give 16, while 16 and 17 give 32.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16);
        EXPECT_EQ(C().AesCbcDecrypt(key, iv, cipher), text);
    }
}

TEST_P(CryptoLibrary, AesRejectsBadParametersAndTellsABadDecrypt) {
    const Bytes iv(16, 1);
    const Bytes key(32, 2);
    // The text has 23 bytes, so the cipher is two blocks, 32 bytes.
    const Bytes cipher = C().AesCbcEncrypt(key, iv, Text("a secret of some length"));
    // A key or IV of the wrong length is a CryptoError, while cipher data that cannot be decrypted
    // is a BadDecryptError.
    EXPECT_THROW((void)C().AesCbcEncrypt(Bytes(15, 1), iv, cipher), CryptoError);
    EXPECT_THROW((void)C().AesCbcDecrypt(key, Bytes(8, 1), cipher), CryptoError);
    // 31 bytes are not a whole number of blocks.
    EXPECT_THROW((void)C().AesCbcDecrypt(key, iv, Bytes(cipher.begin(), cipher.end() - 1)), BadDecryptError);
    // Even an empty text encrypts to one block, so an empty cipher cannot be valid.
    EXPECT_THROW((void)C().AesCbcDecrypt(key, iv, Bytes{}), BadDecryptError);
    Bytes wrongKey = key;
    // One flipped bit is enough. The wrong key shows only through bad padding, but key, IV and
    // text are fixed, so the outcome is the same on every run.
    wrongKey[0] ^= 1;
    EXPECT_THROW((void)C().AesCbcDecrypt(wrongKey, iv, cipher), BadDecryptError);
}

TEST_P(CryptoLibrary, HashesTheConcatenationOfItsParts) {
    EXPECT_EQ(C().Hash(HashKind::Sha1, {Text("abc")}), FromHex("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(C().Hash(HashKind::Sha256, {Text("abc")}),
              FromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // Where the parts are split must not matter, and an empty part adds nothing.
    EXPECT_EQ(C().Hash(HashKind::Sha256, {Text("a"), Text(""), Text("bc")}), C().Hash(HashKind::Sha256, {Text("abc")}));
}

TEST_P(CryptoLibrary, RandomBytesAreFreshBeyondEveryChunkLimit) {
    Bytes first(2000), second(2000);
    C().RandomBytes(first);
    C().RandomBytes(second);
    EXPECT_NE(first, second);
    // The tail of a long request is filled too (not left as zeros past a chunk).
    EXPECT_NE(Bytes(first.end() - 32, first.end()), Bytes(32, 0));
    // An empty request must simply return.
    C().RandomBytes({});
}

TEST_P(CryptoLibrary, OpensTheSaveFixtures) {
    using testing_support::Fixture;
    using testing_support::FIXTURE_PASS_KEY;
    const Bytes content = testing_support::FixtureContentV2();
    EXPECT_EQ(SecureFile::ReadSecureFile(FIXTURE_PASS_KEY, Fixture("save_v2_encrypted.foo"), nullptr, C()), content);
    EXPECT_EQ(SecureFile::ReadSecureFile(FIXTURE_PASS_KEY, Fixture("save_v2_layout0.foo"), nullptr, C()), content);
    EXPECT_FALSE(SecureFile::ReadSecureFile(FIXTURE_PASS_KEY, Fixture("save_v0_encrypted.foo"), nullptr, C()).empty());
    // The fixture is fixed, so this key fails in the same way each time and one exception type can
    // be expected; a freshly written save needs two, as in the last test.
    EXPECT_THROW((void)SecureFile::ReadSecureFile("wrong", Fixture("save_v2_encrypted.foo"), nullptr, C()),
                 BadDecryptError);
}

INSTANTIATE_TEST_SUITE_P(Linked, CryptoLibrary, testing::ValuesIn(Libraries()),
                         [](const testing::TestParamInfo<const Crypto*>& aInfo) {
                             // The name becomes part of the test's name, so googletest needs it to
                             // be unique and made of letters, digits and underscores.
                             return std::string(aInfo.param->Name());
                         });

TEST(CryptoChoice, TheBuildUsesTheConfiguredLibrary) {
    EXPECT_STREQ(GetCrypto().Name(), SKYHUNT_TEST_CRYPTO);
}

#if defined(SKYHUNT_TEST_OPENSSL) && defined(SKYHUNT_TEST_MBEDTLS)

// OpenSSL and mbedtls give the same bytes for the same inputs, and each opens what the other wrote.
TEST(CryptoLibrariesAgree, OnRandomInputs) {
    const Crypto& a = OpenSslCrypto::Instance();
    const Crypto& b = MbedtlsCrypto::Instance();
    // The fixed seed repeats the passwords, salts, lengths and texts on each run. The AES key and
    // IV come from the libraries' own generators and differ every time.
    std::mt19937 rng(20261224);
    const auto randomBytes = [&](std::size_t aMax) {
        // Both ends are included, so empty passwords, salts and texts can occur.
        Bytes out(std::uniform_int_distribution<std::size_t>(0, aMax)(rng));
        for (auto& v : out) v = static_cast<std::uint8_t>(rng());
        return out;
    };
    for (int round = 0; round < 40; ++round) {
        const HashKind hash = round % 2 ? HashKind::Sha1 : HashKind::Sha256;
        const Bytes password = randomBytes(40);
        const std::string passwordText(password.begin(), password.end());
        const Bytes salt = randomBytes(40);
        const auto iterations = std::uniform_int_distribution<std::uint32_t>(1, 60)(rng);
        // Up to 80 bytes, so lengths fall below, between and above whole digests of 20 or 32
        // bytes.
        const auto keyBytes = std::uniform_int_distribution<std::size_t>(1, 80)(rng);
        EXPECT_EQ(a.Pbkdf2(hash, passwordText, salt, iterations, keyBytes),
                  b.Pbkdf2(hash, passwordText, salt, iterations, keyBytes))
            << round;

        const std::size_t keySizes[] = {16, 24, 32};
        // The key size changes with round % 3 and the hash with round % 2, so any six rounds in a
        // row cover all six pairs.
        Bytes key(keySizes[round % 3]);
        Bytes iv(16);
        a.RandomBytes(key);
        b.RandomBytes(iv);
        const Bytes plain = randomBytes(100);
        const Bytes cipher = a.AesCbcEncrypt(key, iv, plain);
        // CBC with a given key, IV and padding has only one right result, so the ciphers can be
        // compared byte for byte.
        EXPECT_EQ(cipher, b.AesCbcEncrypt(key, iv, plain)) << round;
        EXPECT_EQ(b.AesCbcDecrypt(key, iv, cipher), plain) << round;
        EXPECT_EQ(a.Hash(hash, {plain, key}), b.Hash(hash, {plain, key})) << round;
    }
}

TEST(CryptoLibrariesAgree, ASaveWrittenWithOneOpensWithTheOther) {
    const Crypto& a = OpenSslCrypto::Instance();
    const Crypto& b = MbedtlsCrypto::Instance();
    const Bytes content = testing_support::FixtureContentV2();
    const Bytes byA = SecureFile::WriteSecureFile(true, "a pass key", content, a);
    const Bytes byB = SecureFile::WriteSecureFile(true, "a pass key", content, b);
    // Only the contents are compared, since a random salt and IV make the two files differ.
    EXPECT_EQ(SecureFile::ReadSecureFile("a pass key", byA, nullptr, b), content);
    EXPECT_EQ(SecureFile::ReadSecureFile("a pass key", byB, nullptr, a), content);
    // Another key is refused: mostly by the padding, and once in 256 files (the
    // salt and IV are random) by the digest, when the padding comes out valid by
    // chance; the format cannot tell that from a changed file.
    try {
        (void)SecureFile::ReadSecureFile("another key", byA, nullptr, b);
        // Reached only if the read returned. An exception of a type not caught below also fails
        // the test.
        ADD_FAILURE() << "a save opened with another key";
    } catch (const BadDecryptError&) {
    } catch (const TamperedError&) {
    }
}

#endif

}  // namespace
