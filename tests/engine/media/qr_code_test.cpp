/*
 * Checks QR codes from text to picture and back: a text is encoded to a matrix, rendered plainly
 * or into a simulated camera scene, and read again. Reading must give exactly the text that went
 * in, while pictures without a code, texts too long for a code and bytes that are not UTF-8 must
 * give nothing or an error. The encoder component is tested on the same path, with its texture fed
 * back to the reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/media/QrReader.h"
#include "engine/media/QrScene.h"
#include "engine/media/QrWriter.h"

namespace {

// Returns one entry for each code found, so comparing with a one-element vector also fails when a
// code is reported twice.
std::vector<std::string> Texts(const eng::Bitmap& aImage, const eng::QrReadOptions& aOptions = {}) {
    std::vector<std::string> texts;
    for (const auto& found : eng::ReadQrCodes(aImage, aOptions)) texts.push_back(found.text);
    return texts;
}

// On failure the test is marked failed and an empty matrix returned, so the caller goes on without
// dereferencing an empty optional.
eng::QrMatrix Code(const std::string& aText, eng::QrErrorCorrection aLevel = eng::SCREEN_QR_ERROR_CORRECTION) {
    std::string error;
    auto code = eng::EncodeQr(aText, aLevel, error);
    EXPECT_TRUE(code) << error;
    return code ? *code : eng::QrMatrix{};
}

TEST(QrCode, TextsReadBackExactly) {
    const std::vector<std::string> texts = {
        "https://nightsky.example/hunt?station1",
        "Bear:638705664000000000",
        "Caf\xc3\xa9 \xe2\x9d\x84 \xe6\x98\x9f",  // accents, a snowflake, CJK: marked UTF-8
        std::string(4000, '7'),                     // numeric mode carries 4000 characters
        "line one\nline two\ttab",
    };
    for (const auto& text : texts) {
        // Long texts need many more modules, so they get 2 pixels each instead of 6 to keep the
        // picture small.
        const eng::Bitmap picture = eng::RenderQr(Code(text), text.size() > 1000 ? 2 : 6);
        EXPECT_EQ(Texts(picture), std::vector<std::string>{text}) << text.substr(0, 40);
    }
}

TEST(QrCode, WriterRefusesWhatNoCodeHoldsAndKeepsAQuietZone) {
    std::string error;
    // 4002 bytes, as the accented letter takes two. Even the largest code at the lowest correction
    // holds 2953 bytes.
    EXPECT_FALSE(eng::EncodeQr(std::string(4000, 'x') + "\xc3\xa9", eng::QrErrorCorrection::Low, error));
    EXPECT_NE(error.find("does not fit"), std::string::npos);
    EXPECT_FALSE(eng::EncodeQr("", eng::QrErrorCorrection::Low, error));

    const eng::QrMatrix code = Code("quiet");
    const eng::Bitmap picture = eng::RenderQr(code, 3);
    // The quiet zone lies on both sides and is counted in modules, so it is scaled by 3 like the
    // code itself.
    EXPECT_EQ(picture.width, (code.size + 2 * eng::QR_QUIET_ZONE) * 3);
    for (int i = 0; i < picture.width; ++i) {
        EXPECT_EQ(picture.At(i, eng::QR_QUIET_ZONE * 3 - 1)[0], 255);  // the row above the code is white
        EXPECT_EQ(picture.At(eng::QR_QUIET_ZONE * 3 - 1, i)[0], 255);
    }
    // More correction, more modules, for the same text.
    EXPECT_GT(Code("https://nightsky.example/hunt?station1", eng::QrErrorCorrection::High).size,
              Code("https://nightsky.example/hunt?station1", eng::QrErrorCorrection::Low).size);
}

TEST(QrCode, CameraLikeScenesRead) {
    const eng::QrMatrix code = Code("https://nightsky.example/hunt?station5");
    struct Case {
        const char* name;
        eng::QrSceneOptions options;
    };
    // Builds options from the defaults plus a little noise, then applies one case's change, so
    // even the straight scene is not a perfect picture.
    auto with = [](auto aChange) {
        eng::QrSceneOptions o;
        o.noise = 4;
        aChange(o);
        return o;
    };
    // The checks after the loop pick cases by position: index 2 is the angled scene, 3 the
    // inverted one and the last the faint one. A new case must not shift these.
    const std::vector<Case> cases = {
        {"straight", with([](auto&) {})},
        {"turned", with([](auto& o) { o.rotation = 33; })},
        {"at an angle", with([](auto& o) { o.perspective = 0.2f; o.rotation = -10; })},
        {"inverted", with([](auto& o) { o.inverted = true; })},
        {"dim", with([](auto& o) { o.contrast = 0.35f; })},
        {"blurred", with([](auto& o) { o.blur = 2; })},
        {"busy", with([](auto& o) { o.background = eng::QrBackground::Busy; o.codeSize = 0.35f; o.offsetX = 0.2f; })},
        {"screen", with([](auto& o) { o.screen = true; o.rotation = 8; })},
        {"faint", with([](auto& o) { o.contrast = 0.05f; })},  // 11 grey levels apart: a worn poster
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(eng::MakeQrScene(code, c.options)), std::vector<std::string>{"https://nightsky.example/hunt?station5"}) << c.name;

    // With one reading step switched off, the same scenes must give nothing. This proves that the
    // inverted and enhanced passes are what read them in the loop above.
    eng::QrSceneOptions inverted = cases[3].options;
    eng::QrReadOptions noInversion;
    noInversion.tryInverted = false;
    EXPECT_TRUE(Texts(eng::MakeQrScene(code, inverted), noInversion).empty());
    eng::QrReadOptions plainOnly;
    plainOnly.tryEnhanced = false;
    EXPECT_TRUE(Texts(eng::MakeQrScene(code, cases.back().options), plainOnly).empty());

    // A phone's screen showing the code, photographed with glare on the code and a moire
    // beat: read only once the local contrast is stretched, as the faint print.
    eng::Bitmap screen(270, 480, 0x203060ff);
    const eng::Bitmap shown = eng::RenderQr(code, 6);
    // Centres the code on the screen, copying four bytes a pixel. Nothing here checks bounds, so
    // the rendered code must not exceed 270x480.
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            std::copy_n(shown.At(x, y), 4, screen.At(x + (screen.width - shown.width) / 2, y + (screen.height - shown.height) / 2));
    eng::QrSceneOptions photo = with([](auto& o) { o.codeSize = 0.9f; o.rotation = 12; o.perspective = 0.15f; o.glare = 0.95f; o.moire = 0.3f; });
    const eng::Bitmap photographed = eng::MakeScreenPhoto(screen, photo);
    EXPECT_EQ(Texts(photographed), std::vector<std::string>{"https://nightsky.example/hunt?station5"});
    EXPECT_TRUE(Texts(photographed, plainOnly).empty());
    // The same seed, the same picture.
    EXPECT_EQ(eng::MakeQrScene(code, cases[2].options).pixels, eng::MakeQrScene(code, cases[2].options).pixels);
}

TEST(QrCode, PicturesWithoutCodesGiveNothing) {
    EXPECT_TRUE(Texts(eng::Bitmap()).empty());
    EXPECT_TRUE(Texts(eng::Bitmap(1, 1, 0xffffffff)).empty());
    eng::Bitmap broken(64, 64);
    // 64x64 pixels need 16384 bytes and 10 are left. The reader must notice this before it trusts
    // the width and height.
    broken.pixels.resize(10);  // a size that its pixels do not fill
    EXPECT_TRUE(Texts(broken).empty());
    eng::QrSceneOptions options;
    options.background = eng::QrBackground::Busy;
    // An empty matrix draws no code, so the busy background alone must not be taken for one.
    EXPECT_TRUE(Texts(eng::MakeQrScene(eng::QrMatrix{}, options)).empty());
}

TEST(QrCode, Utf8Validation) {
    // The refused ones are, in order: a lead byte with nothing after it, a byte UTF-8 never uses,
    // an overlong slash, a surrogate, a value just above U+10FFFF, and a continuation byte without
    // a lead.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"plain", true},          {"\xc3\xa9", true},         {"\xe2\x9d\x84", true}, {"\xf0\x9f\x8c\x9f", true},
        {"\xc3", false},          {"\xff", false},            {"\xc0\xaf", false},    {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false}, {"ok\x80", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(eng::IsValidUtf8(text), valid) << testing::PrintToString(text);
}

}  // namespace

#include "engine/media/QrEncoder.h"
#include "engine/world/World.h"
#include "tests/game/LogCapture.h"

namespace {

TEST(QrEncoder, EncodeHandsTheCodesTextureToTheListeners) {
    eng::World world;
    auto* encoder = world.CreateObject("Encoder")->AddComponent<eng::QrEncoder>();
    encoder->m_ModulePixels = 5;
    std::vector<std::shared_ptr<const eng::Texture>> made;
    encoder->onFinished.AddListener([&](const std::shared_ptr<const eng::Texture>& aTexture) { made.push_back(aTexture); });
    const std::string text = "BaldEagle:638712345678901234";
    ASSERT_TRUE(encoder->Encode(text));
    // No frame has run, so the listener was called within Encode itself.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], encoder->LastTexture());
    EXPECT_EQ(made[0]->image.width % 5, 0);
    EXPECT_EQ(Texts(made[0]->image), std::vector<std::string>{text});

    // The capture starts after the successful call, so the single line expected below belongs to
    // the failure.
    gametest::LogCapture log(true);
    // 8000 digits exceed the 7089 that the largest code holds. The listeners must not be called,
    // so the count stays at 1.
    EXPECT_FALSE(encoder->Encode(std::string(8000, '9')));
    EXPECT_EQ(made.size(), 1u);
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("QR encoder: the text does not fit"), std::string::npos);
}

}  // namespace

namespace {

TEST(QrCode, TextsThatAreNotUtf8AreRefusedNotChanged) {
    // A byte pair that cannot start UTF-8, a Latin-1 accent, and a lead byte followed by a plain
    // character. They must be refused, since replacing the bad bytes would make a code that reads
    // back as another text.
    for (const std::string& text : {std::string("\xff\xfe station"), std::string("caf\xe9"), std::string("\xc3(", 2)}) {
        std::string error;
        EXPECT_FALSE(eng::EncodeQr(text, eng::QrErrorCorrection::Medium, error)) << testing::PrintToString(text);
        EXPECT_EQ(error, "the text is not valid UTF-8");
    }
}

}  // namespace
