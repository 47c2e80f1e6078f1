/*
 * Ties EncodeQr to the writer library chosen by the build, and compares the two libraries where
 * both are compiled in. Macros decide which headers, blocks and tests exist, so a build with one
 * library still runs the first test. The comparison tests call both writers directly and look at
 * refusals, code sizes and the text read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/QrReader.h"
#include "engine/media/QrWriter.h"
#if defined(SKYHUNT_TEST_QR_ZXING)
#include "engine/media/QrWriterZxing.h"
#endif
#if defined(SKYHUNT_TEST_QR_QRCODEGEN)
#include "engine/media/QrWriterQrcodegen.h"
#endif

namespace {

TEST(QrWriterChoice, EncodeQrUsesTheConfiguredWriter) {
    const std::string text = "https://nightsky.example/hunt?station4";
    std::string error;
    // Modules are compared below, not just the text, because two valid codes for one text can
    // differ, for instance in their mask pattern.
    const auto built = eng::EncodeQr(text, eng::QrErrorCorrection::Quartile, error);
    ASSERT_TRUE(built) << error;
    // The macro's string comes from the build and is compared at run time, inside whichever blocks
    // were compiled.
    const std::string writer = SKYHUNT_TEST_QR_WRITER;
#if defined(SKYHUNT_TEST_QR_ZXING)
    if (writer == "zxing") {
        EXPECT_EQ(built->modules, eng::EncodeQrZxing(text, eng::QrErrorCorrection::Quartile, error)->modules);
    }
#endif
#if defined(SKYHUNT_TEST_QR_QRCODEGEN)
    if (writer == "qrcodegen") {
        EXPECT_EQ(built->modules, eng::EncodeQrQrcodegen(text, eng::QrErrorCorrection::Quartile, error)->modules);
    }
#endif
    // The shared checks come before either library.
    EXPECT_FALSE(eng::EncodeQr("\xff\xfe", eng::QrErrorCorrection::Low, error));
    EXPECT_NE(error.find("UTF-8"), std::string::npos);
}

#if defined(SKYHUNT_TEST_QR_ZXING) && defined(SKYHUNT_TEST_QR_QRCODEGEN)

// The texts the game puts in codes: the nine station codes, a snowflake code,
// and texts in numeric, alphanumeric and marked UTF-8 form.
std::vector<std::string> GameTexts() {
    // Gives 13 texts, so the test below runs 52 combinations with its four levels.
    std::vector<std::string> texts;
    for (int i = 1; i <= 9; ++i) texts.push_back("https://nightsky.example/hunt?station" + std::to_string(i));
    texts.push_back("Bear:638705664000000000");
    texts.push_back("0123456789012345678901234567890");
    texts.push_back("HTTPS://NIGHTSKY.EXAMPLE/HUNT?STATION2");
    texts.push_back("Renne \xe2\x9d\x84 No\xc3\xabl");
    return texts;
}

TEST(QrWriterLibraries, QrcodegenCodesReadBackWithTheSameSizeAsZxings) {
    const eng::QrErrorCorrection levels[] = {eng::QrErrorCorrection::Low, eng::QrErrorCorrection::Medium,
                                             eng::QrErrorCorrection::Quartile, eng::QrErrorCorrection::High};
    for (const std::string& text : GameTexts())
        for (const eng::QrErrorCorrection level : levels) {
            std::string error;
            const auto ours = eng::EncodeQrQrcodegen(text, level, error);
            ASSERT_TRUE(ours) << text << ": " << error;
            const auto zxing = eng::EncodeQrZxing(text, level, error);
            ASSERT_TRUE(zxing) << text << ": " << error;
            const int levelNumber = static_cast<int>(level);
            // Equal sizes mean that both libraries chose the same QR version, so neither spends
            // more room on the text. The modules are not compared, since the mask may differ.
            EXPECT_EQ(ours->size, zxing->size) << text << " at level " << levelNumber;
            std::vector<std::string> read;
            for (const auto& found : eng::ReadQrCodes(eng::RenderQr(*ours, 4))) read.push_back(found.text);
            EXPECT_EQ(read, std::vector<std::string>{text}) << "level " << levelNumber;
        }
}

TEST(QrWriterLibraries, BothRefuseWhatNoCodeHolds) {
    // At the highest correction level the largest code holds 1273 bytes, far fewer than 3000.
    const std::string tooLong = std::string(3000, 'x');
    std::string error;
    EXPECT_FALSE(eng::EncodeQrZxing(tooLong, eng::QrErrorCorrection::High, error));
    EXPECT_FALSE(eng::EncodeQrQrcodegen(tooLong, eng::QrErrorCorrection::High, error));
    EXPECT_NE(error.find("does not fit"), std::string::npos);
    // Just within the largest code at the lowest level (2953 bytes), both agree.
    const auto zxing = eng::EncodeQrZxing(std::string(2953, 'x'), eng::QrErrorCorrection::Low, error);
    const auto ours = eng::EncodeQrQrcodegen(std::string(2953, 'x'), eng::QrErrorCorrection::Low, error);
    ASSERT_TRUE(zxing && ours);
    // 177 modules a side is version 40, the largest: 17 + 4 * 40.
    EXPECT_EQ(ours->size, 177);
    EXPECT_EQ(zxing->size, 177);
}

#endif

}  // namespace
