#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/world/World.h"
#include "engine/media/CameraSource.h"
#include "engine/media/DeviceCamera.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/PictureFile.h"
#include "tests/game/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// A webcam that delivers a few pictures and then is pulled out.
class UnpluggedSource : public eng::CameraSource {
public:
    std::string Name() const override { return "test webcam"; }
    bool Open(int, int, std::string&) override { return true; }
    ReadResult Read(double, eng::Bitmap& aPicture, std::string& aError) override {
        // Reads one to three deliver a picture. The fourth reports the loss, with the reason that
        // the test later looks for in the log.
        if (++mReads > 3) {
            aError = "No such device";
            return ReadResult::Lost;
        }
        aPicture = eng::Bitmap(8, 6, 0x808080ff);
        return ReadResult::NewPicture;
    }
    void Close() override { ++closes; }
    // Public so that the test can check the source was closed exactly once.
    int closes = 0;

private:
    int mReads = 0;
};

class DeviceCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("skyhunt_camera_" + std::to_string(::getpid()));
        fs::create_directories(mDir);
        eng::AddMediaSystems(mWorld);
        mCamera = &mWorld.Get<eng::DeviceCamera>();
        mBackend.ConfigureCamera(*mCamera);  // the cameras a headless run on this desktop opens
    }
    void TearDown() override { fs::remove_all(mDir); }
    std::string WritePicture(const std::string& aName, const eng::Bitmap& aImage) {
        std::string error;
        const std::string path = (mDir / aName).string();
        EXPECT_TRUE(eng::SavePng(aImage, path, error)) << error;
        return path;
    }
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) mWorld.Frame();
    }
    std::size_t CameraLines(const gametest::LogCapture& aLog) {
        std::size_t count = 0;
        for (const auto& text : aLog.Texts()) count += text.rfind("Camera:", 0) == 0;
        return count;
    }

    fs::path mDir;
    eng::HeadlessBackend mBackend;
    eng::World mWorld;
    eng::DeviceCamera* mCamera = nullptr;
};

TEST_F(DeviceCameraTest, AStillPictureShowsOnceAndStopsWithTheCamera) {
    std::string error;
    ASSERT_TRUE(eng::SetCameraSource(mWorld, WritePicture("still.png", eng::Bitmap(40, 30, 0xff0000ff)), error)) << error;
    // Setting a source on a stopped camera does not start it, and the size stays 0 until Play
    // brings a picture.
    EXPECT_FALSE(mCamera->IsPlaying());
    EXPECT_EQ(mCamera->Width(), 0);
    mCamera->Play();
    ASSERT_TRUE(mCamera->IsPlaying());
    EXPECT_EQ(mCamera->Width(), 40);
    EXPECT_EQ(mCamera->Height(), 30);
    EXPECT_EQ(mCamera->PictureVersion(), 1u);
    Frames(3);
    EXPECT_EQ(mCamera->PictureVersion(), 1u);  // a still camera: no new pictures
    EXPECT_EQ(mCamera->GetTexture()->image.At(0, 0)[0], 255);
    mCamera->Stop();
    EXPECT_FALSE(mCamera->IsPlaying());
}

// A frame is megabytes: once stopped, the camera lets go of its last picture,
// but only when nothing shows it any more (a screen closing over the camera).
TEST_F(DeviceCameraTest, AStoppedCameraLetsGoOfItsPictureOnceNothingShowsIt) {
    std::string error;
    ASSERT_TRUE(eng::SetCameraSource(mWorld, WritePicture("still.png", eng::Bitmap(40, 30, 0xff0000ff)), error)) << error;
    mCamera->Play();
    std::shared_ptr<const eng::Texture> shown = mCamera->GetTexture();
    Frames(2);
    mCamera->Stop();
    Frames(2);
    EXPECT_EQ(shown->image.width, 40);  // still shown: kept
    const std::uint64_t version = mCamera->PictureVersion();
    shown.reset();
    Frames(1);
    EXPECT_EQ(mCamera->Width(), 0);
    EXPECT_TRUE(mCamera->Picture().pixels.empty());
    EXPECT_GT(mCamera->PictureVersion(), version);  // whoever shows it next sees the change
    mCamera->Play();
    EXPECT_EQ(mCamera->Width(), 40);
}

TEST_F(DeviceCameraTest, AFolderShowsItsPicturesInTurnAndSkipsUnreadableOnes) {
    const fs::path folder = mDir / "pictures";
    // The folder has to exist before pictures are saved into it.
    fs::create_directories(folder);
    WritePicture("pictures/a.png", eng::Bitmap(4, 4, 0x010101ff));
    std::ofstream(folder / "b.png") << "not a picture";
    WritePicture("pictures/c.png", eng::Bitmap(4, 4, 0x030303ff));
    std::ofstream(folder / "notes.txt") << "ignored";
    gametest::LogCapture log(true);
    std::string error;
    ASSERT_TRUE(eng::SetCameraSource(mWorld, folder.string(), error)) << error;
    mCamera->Play();
    std::vector<int> seen;
    // One hundred frames are 3.3 seconds, enough for the first picture and three changes.
    for (int frame = 0; frame < 100; ++frame) {  // a picture a second, headless seconds of 30 frames
        // The red values 1 and 3 tell the pictures apart, and a value is recorded only when it
        // differs from the last one.
        if (seen.empty() || seen.back() != mCamera->Picture().At(0, 0)[0]) seen.push_back(mCamera->Picture().At(0, 0)[0]);
        mWorld.Frame();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 1, 3}));
    // The broken file's turn comes round twice in this time, but it is reported once.
    EXPECT_EQ(CameraLines(log), 1u);  // b.png, once
}

// A picture loader that holds one file back until the test lets it go, and
// counts the decodes of each file.
class HeldBackLoads {
public:
    explicit HeldBackLoads(std::string aHeldName) : mHeldName(std::move(aHeldName)) {}
    ~HeldBackLoads() { Release(); }  // a worker never stays blocked on a finished test
    eng::PictureLoader::LoadFunction Function() {
        return [this](const std::string& aPath, std::string& aError) {
            const std::string name = fs::path(aPath).filename().string();
            std::unique_lock lock(mMutex);
            ++mLoads[name];
            if (name == mHeldName) mReleased.wait(lock, [this] { return mRelease; });
            lock.unlock();
            return eng::LoadPicture(aPath, aError);
        };
    }
    void Release() {
        {
            std::lock_guard lock(mMutex);
            mRelease = true;
        }
        mReleased.notify_all();
    }
    std::map<std::string, int> Loads() {
        std::lock_guard lock(mMutex);
        return mLoads;
    }

private:
    std::string mHeldName;
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mRelease = false;
    std::map<std::string, int> mLoads;
};

TEST_F(DeviceCameraTest, AFolderKeepsTheFramesGoingWhileAPictureDecodesAndDecodesEachOnce) {
    const fs::path folder = mDir / "slow";
    fs::create_directories(folder);
    WritePicture("slow/a.png", eng::Bitmap(4, 4, 0x010101ff));
    WritePicture("slow/b.png", eng::Bitmap(4, 4, 0x020202ff));
    HeldBackLoads loads("b.png");
    eng::World world;
    eng::AddMediaSystems(world);  // headless: the first picture is there when the camera plays
    auto& camera = world.Get<eng::DeviceCamera>();
    camera.SetSource(eng::MakePictureFolderSource(folder.string(), 1.0, loads.Function()));
    camera.Play();
    ASSERT_EQ(camera.PictureVersion(), 1u);

    // As in a window: b.png, due after a second, is still being decoded; the
    // frames go on with a.png on screen.
    camera.SetWaitForPictures(false);
    for (int frame = 0; frame < 90; ++frame) world.Frame();
    EXPECT_EQ(world.GetTime().frameCount, 90);
    EXPECT_EQ(camera.PictureVersion(), 1u);
    EXPECT_EQ(camera.Picture().At(0, 0)[0], 1);

    // Decoded: it shows on the next frame (waited for, to be certain of when).
    loads.Release();
    camera.SetWaitForPictures(true);
    world.Frame();
    EXPECT_EQ(camera.PictureVersion(), 2u);
    EXPECT_EQ(camera.Picture().At(0, 0)[0], 2);

    // Two more rounds show them again without decoding them again.
    std::vector<int> seen;
    for (int frame = 0; frame < 120; ++frame) {
        world.Frame();
        if (seen.empty() || seen.back() != camera.Picture().At(0, 0)[0]) seen.push_back(camera.Picture().At(0, 0)[0]);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 2, 1, 2}));
    EXPECT_EQ(loads.Loads(), (std::map<std::string, int>{{"a.png", 1}, {"b.png", 1}}));
}

TEST_F(DeviceCameraTest, CamerasThatCannotOpenStayStoppedWithOneClearLine) {
    struct Case {
        std::string spec;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"v4l2:/dev/null", "/dev/null: not a V4L2 device"},
        {"v4l2:/dev/skyhunt-no-such-camera", "No such file or directory"},
        {WritePicture("broken.png", eng::Bitmap(2, 2)) + "x", ""},  // no such file: refused as a source
    };
    std::ofstream((mDir / "bad.png").string()) << "garbage";
    for (const Case& c : cases) {
        // A new capture for each case starts the count of lines from nothing.
        gametest::LogCapture log(true);
        std::string error;
        if (!eng::SetCameraSource(mWorld, c.spec, error)) {
            EXPECT_NE(error.find("no such picture"), std::string::npos) << error;
            // A refused source is reported through error alone, so there is nothing to play.
            continue;
        }
        mCamera->Play();
        // Further frames must not repeat the failure line.
        Frames(2);
        EXPECT_FALSE(mCamera->IsPlaying()) << c.spec;
        ASSERT_EQ(CameraLines(log), 1u) << c.spec;
        EXPECT_NE(log.Texts().back().find(c.reason), std::string::npos) << log.Texts().back();
        // Play leaves the camera wanted even when opening fails. Stop ends that, so setting the
        // next source does not start it early.
        mCamera->Stop();
    }
    gametest::LogCapture log(true);
    std::string error;
    // The file exists, so it is accepted as a source. That it holds no picture shows up when Play
    // opens it.
    ASSERT_TRUE(eng::SetCameraSource(mWorld, (mDir / "bad.png").string(), error));
    mCamera->Play();
    EXPECT_FALSE(mCamera->IsPlaying());
    ASSERT_EQ(CameraLines(log), 1u);
    EXPECT_NE(log.Texts().back().find("not a PNG or JPEG"), std::string::npos);
}

TEST_F(DeviceCameraTest, AnUnpluggedCameraStopsAndTheFramesGoOn) {
    gametest::LogCapture log(true);
    auto source = std::make_unique<UnpluggedSource>();
    // Taken before the move hands ownership to the camera, and used only until another source is
    // set below.
    UnpluggedSource* webcam = source.get();
    mCamera->SetSource(std::move(source));
    mCamera->Play();
    // Ten frames go well past the fourth read, so the later ones run with the camera already lost.
    Frames(10);
    EXPECT_FALSE(mCamera->IsPlaying());
    EXPECT_EQ(mCamera->PictureVersion(), 3u);
    EXPECT_EQ(mCamera->Width(), 8);  // the last picture stays
    EXPECT_EQ(webcam->closes, 1);
    ASSERT_EQ(CameraLines(log), 1u);
    EXPECT_NE(log.Texts().back().find("stopped delivering pictures: No such device"), std::string::npos);
    EXPECT_EQ(mWorld.GetTime().frameCount, 10);

    // Still wanted: a camera plugged in again plays at once.
    std::string error;
    ASSERT_TRUE(eng::SetCameraSource(mWorld, WritePicture("again.png", eng::Bitmap(5, 5, 0xffffffff)), error));
    // No second Play was called: the earlier request outlives the lost source.
    EXPECT_TRUE(mCamera->IsPlaying());
    EXPECT_EQ(mCamera->Width(), 5);
}

}  // namespace

#include "engine/backend/sdl/V4l2CameraSource.h"

namespace {

// Studio range has black at 16 and white at 235, stretched to 0 to 255: 126 gives (126 - 16) * 255
// / 219, about 128. Four bytes hold two brightness values with one pair of colour values between
// them, and 128 for both colours means none.
TEST(V4l2Camera, YuyvBecomesRgbaWithStudioRange) {
    // Two rows of two pixel pairs, rows padded to 10 bytes: white and black, then grey and a red.
    const unsigned char yuyv[] = {235, 128, 16, 128, 126, 128, 126, 128, 0, 0,
                                  81, 90, 81, 240, 16, 128, 16, 128, 0, 0};
    eng::Bitmap out;
    // The row length of 10 is passed separately from the width, so the second row is read from
    // byte 10 and the two padding bytes are skipped.
    eng::YuyvToRgba(yuyv, 3, 2, 10, out);  // an odd width drops the last pair's second pixel
    ASSERT_EQ(out.width, 3);
    ASSERT_EQ(out.pixels.size(), 3u * 2u * 4u);
    const auto rgb = [&](int x, int y) { const auto* p = out.At(x, y); return std::vector<int>{p[0], p[1], p[2], p[3]}; };
    EXPECT_EQ(rgb(0, 0), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(rgb(1, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(rgb(2, 0), (std::vector<int>{128, 128, 128, 255}));
    const auto red = rgb(0, 1);
    // Limits are used for the red since its exact bytes depend on the rounding of the colour
    // factors.
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[1], 15);
    EXPECT_LT(red[2], 15);
}

}  // namespace
