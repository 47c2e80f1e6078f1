#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/World.h"
#include "engine/media/CameraSource.h"
#include "engine/media/DeviceCamera.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/QrDecoder.h"
#include "engine/media/QrWriter.h"
#include "tests/game/LogCapture.h"

namespace {

class QrDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AddMediaSystems(mWorld);
        mDecoder = &mWorld.Get<eng::QrDecoder>();
        mDecoder->onFinished.AddListener([this](const std::string& aText, const eng::Vector3& aDirection) {
            texts.push_back(aText);
            frames.push_back(mWorld.GetTime().frameCount);
            direction = aDirection;
        });
    }
    void ShowCode(const std::string& aText) { mWorld.Get<eng::DeviceCamera>().SetSource(eng::MakeSyntheticQrSource(aText)); }
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) mWorld.Frame();
    }

    eng::World mWorld;
    eng::QrDecoder* mDecoder = nullptr;
    std::vector<std::string> texts;
    std::vector<std::int64_t> frames;
    eng::Vector3 direction{};
};

TEST_F(QrDecoderTest, AShownCodeReachesTheListenersOnceOnTheMainThread) {
    ShowCode("https://nightsky.example/hunt?station2");
    mDecoder->StartWork();
    EXPECT_TRUE(mWorld.Get<eng::DeviceCamera>().IsPlaying());
    Frames(10);
    ASSERT_EQ(texts, std::vector<std::string>{"https://nightsky.example/hunt?station2"});
    EXPECT_EQ(frames[0], 2);  // the picture goes to the worker in frame 1 and comes back at the start of frame 2
    EXPECT_TRUE(mDecoder->IsDecoding());
    EXPECT_NEAR(direction.x, 0.5f, 0.1f);
    EXPECT_NEAR(direction.y, 0.5f, 0.1f);

    // The busy flag holds results back until it is cleared.
    ShowCode("not a station");
    Frames(5);
    EXPECT_EQ(texts.size(), 1u);
    mDecoder->SetDecoding(false);
    Frames(3);
    EXPECT_EQ(texts.back(), "not a station");
}

TEST_F(QrDecoderTest, StoppedOrDisabledDecodersHandNothingOver) {
    ShowCode("first");
    mDecoder->StartWork();
    mWorld.Frame();  // picture submitted
    mDecoder->StopWork();
    EXPECT_FALSE(mWorld.Get<eng::DeviceCamera>().IsPlaying());
    Frames(5);
    EXPECT_TRUE(texts.empty());

    mDecoder->SetEnabled(false);
    mDecoder->StartWork();
    Frames(5);
    EXPECT_TRUE(texts.empty());
    mDecoder->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(texts, std::vector<std::string>{"first"});
}

TEST_F(QrDecoderTest, SubmittedPicturesAreDecodedOffTheFrame) {
    std::string error;
    auto code = eng::EncodeQr("direct", eng::SCREEN_QR_ERROR_CORRECTION, error);
    ASSERT_TRUE(code);
    gametest::LogCapture quiet(true);
    mDecoder->StartWork();  // no camera source: nothing plays, the decoder still works
    mDecoder->Submit(eng::Bitmap(1, 1));
    mDecoder->Submit(eng::RenderQr(*code, 4));  // newer: may replace the first before it is taken
    Frames(2);
    EXPECT_EQ(texts, std::vector<std::string>{"direct"});
    EXPECT_TRUE(mDecoder->HasHandedOver("direct"));
    EXPECT_FALSE(mDecoder->IsBusy());
}

// The browser's reader answers later, from outside the frame: one picture at a
// time, the newest waiting picture next, and only well-formed texts handed over.
TEST_F(QrDecoderTest, AnExternalReaderTakesOnePictureAtATimeAndItsTextsAreChecked) {
    std::vector<int> handed;  // the widths of the pictures the reader was given
    mDecoder->SetExternalReader([&](const eng::Bitmap& aPicture, const eng::QrReadOptions&) { handed.push_back(aPicture.width); });
    mDecoder->StartWork();
    mDecoder->Submit(eng::Bitmap(1, 1));
    mDecoder->Submit(eng::Bitmap(2, 2));  // waits: the reader is busy with the first
    mDecoder->Submit(eng::Bitmap(3, 3));  // replaces the waiting one
    EXPECT_EQ(handed, std::vector<int>{1});
    EXPECT_TRUE(mDecoder->IsBusy());

    mDecoder->CompleteExternalRead({{std::string("bad \xff utf-8"), 0.5f, 0.5f}});
    EXPECT_EQ(handed, (std::vector<int>{1, 3}));
    Frames(2);
    EXPECT_TRUE(texts.empty());  // not UTF-8: nothing handed over

    mDecoder->CompleteExternalRead({{"https://nightsky.example/hunt?station4", 0.25f, 0.75f}});
    Frames(1);
    EXPECT_EQ(texts, std::vector<std::string>{"https://nightsky.example/hunt?station4"});
    EXPECT_NEAR(direction.x, 0.25f, 1e-6f);
    EXPECT_NEAR(direction.y, 0.75f, 1e-6f);
    EXPECT_FALSE(mDecoder->IsBusy());
    mDecoder->CompleteExternalRead({{"late", 0, 0}});  // no read under way: ignored
    mDecoder->SetDecoding(false);
    Frames(1);
    EXPECT_EQ(texts.size(), 1u);
}

}  // namespace
