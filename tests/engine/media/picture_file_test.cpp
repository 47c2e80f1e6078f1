/*
 * Checks that pictures survive encoding and decoding, and that damaged, oversized or overly slow
 * ones are refused with a reason. PNGs pass through a real file in a temporary folder, while JPEGs
 * are encoded in memory. The cut and patched inputs start as good encodings, so they are still
 * recognised as PNG or JPEG and reach the check under test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/media/PictureFile.h"
#include "tests/support/PictureBytes.h"

namespace {

namespace fs = std::filesystem;

// The colour channels differ, so swapped channels or axes would show. The casts wrap past 255: x =
// 37 would give 259 - 256 = 3, but the 37 wide image ends at x = 36 with 252.
eng::Bitmap Gradient(int aWidth, int aHeight) {
    eng::Bitmap image(aWidth, aHeight);
    for (int y = 0; y < aHeight; ++y)
        for (int x = 0; x < aWidth; ++x) {
            std::uint8_t* p = image.At(x, y);
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 255;
        }
    return image;
}

class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time from deleting each other's
        // folder.
        mDir = fs::temp_directory_path() / ("skyhunt_picture_" + std::to_string(::getpid()));
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    // Goes through SavePng and reads the file back in binary. The bytes are returned by value, so
    // a later call may overwrite p.png without changing earlier results.
    std::vector<std::uint8_t> PngBytes(const eng::Bitmap& aImage) {
        const std::string path = (mDir / "p.png").string();
        std::string error;
        EXPECT_TRUE(eng::SavePng(aImage, path, error)) << error;
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path mDir;
};

TEST_F(PictureFileTest, PngRoundTripsExactlyAndJpegClosely) {
    const eng::Bitmap image = Gradient(37, 21);
    std::string error;
    const auto png = PngBytes(image);
    auto back = eng::DecodePicture(png.data(), png.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->pixels, image.pixels);

    const auto jpeg = eng::EncodeJpeg(image, 95);
    back = eng::DecodePicture(jpeg.data(), jpeg.size(), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width, 37);
    ASSERT_EQ(back->height, 21);
    // Green here is 10 * 5 = 50. JPEG is lossy, so anything from 38 to 62 passes.
    EXPECT_NEAR(back->At(20, 10)[1], image.At(20, 10)[1], 12);
    EXPECT_EQ(back->At(3, 3)[3], 255);

    // A partly transparent pixel: its colour must come back unscaled by the alpha of 0x40.
    const auto tiny = PngBytes(eng::Bitmap(1, 1, 0x10203040));
    back = eng::DecodePicture(tiny.data(), tiny.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40}));
}

TEST_F(PictureFileTest, BadPicturesAreRefusedWithAReason) {
    auto png = PngBytes(Gradient(16, 16));
    auto jpeg = eng::EncodeJpeg(Gradient(16, 16));
    std::string error;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto bigPng = png;
    testing_support::PatchPngSize(bigPng, 20000, 20000);
    auto bigJpeg = jpeg;
    testing_support::PatchJpegSize(bigJpeg, 20000, 20000);
    auto widePng = png;
    testing_support::PatchPngSize(widePng, 16000, 16000);  // under the side limit, over the pixel limit
    // Twelve bytes hold the PNG signature and the first chunk's length, three hold the JPEG start
    // marker and one byte more. That is enough to recognise the format, so the reason is
    // "unreadable" and not "not a PNG or JPEG".
    const std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
        {"truncated png", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, "unreadable PNG"},
        {"png header only", {png.begin(), png.begin() + 12}, "unreadable PNG"},
        {"jpeg header only", {jpeg.begin(), jpeg.begin() + 3}, "unreadable JPEG"},
        {"20000x20000 png", bigPng, "too large"},
        {"20000x20000 jpeg", bigJpeg, "too large"},
        {"16000x16000 png", widePng, "too large"},
    };
    for (const Case& c : cases) {
        // Without this, a reason left by the case before could satisfy the search below.
        error.clear();
        EXPECT_FALSE(eng::DecodePicture(c.bytes.data(), c.bytes.size(), error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // A JPEG cut short still reads (grey where data is missing), as decoders do.
    const auto large = eng::EncodeJpeg(Gradient(300, 200));
    const std::vector<std::uint8_t> cut(large.begin(), large.begin() + static_cast<long>(large.size() * 2 / 3));
    EXPECT_TRUE(eng::DecodePicture(cut.data(), cut.size(), error)) << error;

    EXPECT_FALSE(eng::LoadPicture((mDir / "missing.png").string(), error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST_F(PictureFileTest, JpegsOfTooManyScansAreRefusedBeforeTheirWork) {
    // The first two cases lie on either side of the limit of 100 at the same picture size: 64 * 1
    // = 64 scans read, 64 * 2 = 128 do not. So the scan count decides, not the pixels.
    struct Case {
        int size;
        int refinements;  // the JPEG has 64 * (refinements + 1) scans
        bool reads;
    };
    // 704 scans of 512x512: the kind of file that took minutes at full size.
    for (const Case c : {Case{64, 0, true}, Case{64, 1, false}, Case{512, 10, false}}) {
        const auto jpeg = testing_support::ManyScanJpeg(c.size, c.size, c.refinements);
        std::string error;
        const auto picture = eng::DecodePicture(jpeg.data(), jpeg.size(), error);
        EXPECT_EQ(picture.has_value(), c.reads) << c.refinements;
        if (c.reads) {
            EXPECT_EQ(picture->width, c.size);
        } else {
            EXPECT_NE(error.find("more than 100 scans"), std::string::npos) << error;
        }
    }
}

}  // namespace
