/*
 * Checks how the planes that show the device camera's picture are turned, scaled and given their
 * texture. The fixture builds a world with the media systems and an orthographic view; a test
 * makes planes in it, changes the device's screen, orientation or camera source, runs frames and
 * compares the plane's transform and renderer. Changes to the device show on a plane only after a
 * frame has run. The device and the camera belong to the fixture's world and are shared by
 * everything a test creates in it.
 */
#include <gtest/gtest.h>

#include "engine/world/World.h"
#include "engine/device/Device.h"
#include "engine/media/CameraSource.h"
#include "engine/media/DeviceCamera.h"
#include "engine/media/MediaSystems.h"
#include "engine/render/Camera.h"
#include "engine/render/PlaneRenderer.h"
#include "game/camera/CamTexture.h"
#include "game/camera/DeviceCameraController.h"
#include "game/camera/PlaneResizer.h"
#include "tests/game/LogCapture.h"

namespace {

using eng::ScreenOrientation;

class CameraFeedTest : public ::testing::Test {
protected:
    // The media systems are added before the device and the camera are fetched from the world. The
    // raw pointers kept here are borrowed from mWorld and must not be used beyond its life.
    void SetUp() override {
        eng::AddMediaSystems(mWorld);
        mDevice = &mWorld.Get<eng::Device>();
        mCamera = &mWorld.Get<eng::DeviceCamera>();
        eng::SceneObject* view = mWorld.CreateObject("View");
        mOrtho = view->AddComponent<eng::Camera>();
        mOrtho->m_Orthographic = true;
        mOrtho->m_OrthographicSize = 5;
    }
    // The renderer is added before the plane component, and the view is assigned before any frame
    // runs, so the component finds both at its first update.
    template <class T>
    T* MakePlane(const char* aName = "Plane", eng::SceneObject* aParent = nullptr) {
        eng::SceneObject* object = mWorld.CreateObject(aName, aParent);
        object->AddComponent<eng::PlaneRenderer>();
        T* plane = object->template AddComponent<T>();
        plane->cam = eng::Ref<eng::Camera>(mOrtho);
        return plane;
    }
    // The tests count time in frames, with 15 frames as half a second, or 30 frames a second.
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) mWorld.Frame();
    }

    eng::World mWorld;
    eng::Device* mDevice = nullptr;
    eng::DeviceCamera* mCamera = nullptr;
    eng::Camera* mOrtho = nullptr;
};

// Compares plain numbers, so angles of 270 and -90 count as different although they are the same
// turn.
void ExpectVector(const eng::Vector3& aActual, const eng::Vector3& aExpected, const char* aWhat) {
    EXPECT_NEAR(aActual.x, aExpected.x, 1e-3f) << aWhat;
    EXPECT_NEAR(aActual.y, aExpected.y, 1e-3f) << aWhat;
    EXPECT_NEAR(aActual.z, aExpected.z, 1e-3f) << aWhat;
}

// The ratio is the screen's long side over its short side, divided by the same for the video: 2160
// / 1080 = 2 over 640 / 480 = 1.3333 gives 1.5. A screen without a size gives 1, which means no
// correction. The model check ignores case and accepts text before the model name.
TEST(CameraFeed, VideoRatioAndTurnedCameraModels) {
    EXPECT_FLOAT_EQ(game::DeviceCameraController::VideoRatio(1080, 1920, 1280, 720), 1.0f);
    EXPECT_NEAR(game::DeviceCameraController::VideoRatio(1080, 2160, 640, 480), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(game::DeviceCameraController::VideoRatio(0, 0, 640, 480), 1.0f);
    EXPECT_TRUE(game::OrientedPlane::HasTurnedCamera("Nexus 5X"));
    EXPECT_TRUE(game::OrientedPlane::HasTurnedCamera("LGE NEXUS 5x"));
    EXPECT_FALSE(game::OrientedPlane::HasTurnedCamera("Nexus 5"));
    EXPECT_FALSE(game::OrientedPlane::HasTurnedCamera("Pixel 5X"));
    EXPECT_FALSE(game::OrientedPlane::HasTurnedCamera(eng::Device::DESKTOP_MODEL));
}

TEST_F(CameraFeedTest, PlanesTurnAndSizeToTheScreenDuringTheirFirstSecondOnly) {
    auto* resizer = MakePlane<game::PlaneResizer>();
    Frames(1);
    eng::SceneObject& object = resizer->GetObject();
    // In portrait the plane's x runs along the screen's height and its z along the width, so z is
    // 1080 / 1920 = 0.5625.
    ExpectVector(object.GetLocalScale(), {1, 1, 0.5625f}, "portrait 1080x1920, size 5");
    ExpectVector(object.GetLocalPosition(), {0, 0, 90}, "position");
    ExpectVector(object.GetLocalEulerAngles(), {0, 270, 90}, "portrait angles");

    Frames(14);  // half a second: turned to landscape, the plane follows
    mDevice->SetScreenSize(1920, 1080);
    Frames(1);
    // In landscape x runs along the width, 1920 / 1080 = 1.7778, and z along the height.
    ExpectVector(object.GetLocalScale(), {1.7778f, 1, 1}, "landscape");
    ExpectVector(object.GetLocalEulerAngles(), {90, 180, 0}, "landscape left angles");

    Frames(45);  // past two seconds: no longer followed
    // Both the size and the orientation change, and neither may reach the plane now that its
    // following time is over.
    mDevice->SetScreenSize(1080, 1920);
    mDevice->SetOrientation(ScreenOrientation::PortraitUpsideDown);
    Frames(2);
    ExpectVector(object.GetLocalScale(), {1.7778f, 1, 1}, "still landscape");

    // Scale correction: lengthens for r > 1, widens for r < 1, ignores the rest.
    resizer->ScaleCorrection(2);
    ExpectVector(object.GetLocalScale(), {1.7778f, 1, 2}, "r = 2");
    // A correction works on the current scale, not on the original one: z keeps the 2 from the
    // step before, and x becomes 1.7778 / 0.5 = 3.5556.
    resizer->ScaleCorrection(0.5f);
    ExpectVector(object.GetLocalScale(), {3.5556f, 1, 2}, "r = 0.5");
    // A ratio that is not positive leaves the scale alone but is still stored in screenRatio.
    resizer->ScaleCorrection(-1);
    ExpectVector(object.GetLocalScale(), {3.5556f, 1, 2}, "r = -1");
    EXPECT_FLOAT_EQ(resizer->screenRatio, -1);
}

TEST_F(CameraFeedTest, ATurnedCameraModelTakesTheOtherAngles) {
    gametest::LogCapture quiet(true);
    // Model and orientation are set before the plane exists, so its first frame already sees them.
    mDevice->SetModelName("Nexus 5X");
    mDevice->SetOrientation(ScreenOrientation::LandscapeRight);
    auto* texture = MakePlane<game::CamTexture>();
    Frames(1);
    // These are the angles that the test above expects for landscape left on the default model:
    // the turned camera swaps the two landscape cases.
    ExpectVector(texture->GetObject().GetLocalEulerAngles(), {90, 180, 0}, "landscape right, Nexus 5X");
    ExpectVector(texture->GetObject().GetLocalPosition(), {0, 0, 91.6f}, "position");
    // AutoRotation names no actual orientation, so the plane has nothing to turn to and must keep
    // what it has.
    mDevice->SetOrientation(ScreenOrientation::AutoRotation);
    const eng::Vector3 before = texture->GetObject().GetLocalScale();
    Frames(1);
    ExpectVector(texture->GetObject().GetLocalScale(), before, "undetermined orientation changes nothing");
}

TEST_F(CameraFeedTest, TheCameraPlaneShowsTheTemporaryPictureUntilTheCameraPlays) {
    gametest::LogCapture quiet(true);
    auto* texture = MakePlane<game::CamTexture>();
    texture->tempTexture = "ui/CameraWaiting";
    auto* renderer = texture->GetObject().GetComponent<eng::PlaneRenderer>();
    // While it waits, the renderer holds the picture's name and no main texture.
    Frames(3);  // no camera source: the camera never starts
    EXPECT_FALSE(mCamera->IsPlaying());
    EXPECT_EQ(renderer->m_Picture, "ui/CameraWaiting");
    EXPECT_EQ(renderer->MainTexture(), nullptr);

    // Nothing asks the camera to play again here: the request made by the texture has to survive
    // the time without a source.
    mCamera->SetSource(eng::MakeSyntheticQrSource("plane"));  // still wanted: plays now
    Frames(1);
    ASSERT_TRUE(mCamera->IsPlaying());
    EXPECT_EQ(renderer->MainTexture(), mCamera->GetTexture());

    mWorld.Destroy(&texture->GetObject());
    Frames(1);
    EXPECT_FALSE(mCamera->IsPlaying());  // the texture's camera stops with it
}

TEST_F(CameraFeedTest, TheControllerCorrectsTheAspectOnceAndFeedsItsPlane) {
    // A 2:1 screen with a 4:3 video, so the ratio is 2 / 1.3333 = 1.5 and a missing correction
    // would show.
    mDevice->SetScreenSize(1080, 2160);
    mCamera->SetSource(eng::MakeSyntheticQrSource("controller"));
    mCamera->RequestSize(640, 480);
    eng::SceneObject* root = mWorld.CreateObject("Feed");
    auto* controller = root->AddComponent<game::DeviceCameraController>();
    // The plane is a child of the controller's object under the name CAMERA_PLANE and exists
    // before the first frame. The controller's e_CameraPlaneObj is not set by the test and must
    // end up pointing at it.
    auto* plane = MakePlane<game::PlaneResizer>(game::DeviceCameraController::CAMERA_PLANE, root);
    Frames(2);
    ASSERT_TRUE(controller->isPlaying());
    EXPECT_EQ(controller->e_CameraPlaneObj.Get(), &plane->GetObject());
    EXPECT_TRUE(controller->isCorrected);
    EXPECT_NEAR(controller->screenVideoRatio, 1.5f, 1e-5f);
    EXPECT_NEAR(plane->screenRatio, 1.5f, 1e-5f);
    auto* renderer = plane->GetObject().GetComponent<eng::PlaneRenderer>();
    EXPECT_EQ(renderer->MainTexture(), mCamera->GetTexture());
    Frames(30);  // the plane follows the screen for its first second and keeps the correction meanwhile
    // The uncorrected z is 1080 / 2160 = 0.5, and one correction by 1.5 gives 0.75. Applying the
    // correction again each frame would make it grow, and following the screen without it would
    // bring back 0.5.
    ExpectVector(plane->GetObject().GetLocalScale(), {1, 1, 0.75f}, "corrected during the first second");

    controller->StopWork();
    EXPECT_FALSE(controller->isPlaying());
    // Stopping also takes the camera's texture off the plane.
    EXPECT_EQ(renderer->MainTexture(), nullptr);
    controller->StartWork();
    Frames(1);
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_NEAR(plane->screenRatio, 1.5f, 1e-5f);  // corrected once only
}

// Our camera sources deliver upright pictures: a plane that shows them on
// their side (turned back by its angles) corrects for the picture as it lies.
TEST_F(CameraFeedTest, APlaneShowingPicturesOnTheirSideCorrectsForThePictureAsItLies) {
    mDevice->SetScreenSize(1080, 1920);
    mCamera->SetSource(eng::MakeSyntheticQrSource("upright"));
    mCamera->RequestSize(640, 480);
    eng::SceneObject* root = mWorld.CreateObject("Feed");
    auto* controller = root->AddComponent<game::DeviceCameraController>();
    auto* plane = MakePlane<game::PlaneResizer>(game::DeviceCameraController::CAMERA_PLANE, root);
    // Set before the first frame, because the controller corrects once and would keep a ratio
    // worked out for an upright picture.
    plane->GetObject().GetComponent<eng::PlaneRenderer>()->m_PictureOnItsSide = true;
    Frames(2);
    // With the picture on its side the ratio is 1.7778 / 0.75 = 2.3704. Taken as 640 wide and 480
    // tall it would be 1.3333.
    ASSERT_TRUE(controller->isCorrected);
    // A 640 x 480 picture shown 480 wide and 640 tall on a 1080 x 1920 screen: widened to cover it.
    EXPECT_NEAR(controller->screenVideoRatio, (1920.0f / 1080) / (480.0f / 640), 1e-4f);
}

}  // namespace
