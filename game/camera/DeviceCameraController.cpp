/*
 * Plays the world's device camera and puts its picture on the child plane. OnStart looks up the
 * camera and the plane, then starts a routine that hides the default background once the camera
 * plays. While it plays, OnUpdate hands the plane the current texture each frame, after correcting
 * the aspect once. StopWork and StartWork halt and resume the camera, and do nothing when the
 * world has none.
 */
#include "game/camera/DeviceCameraController.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"
#include "engine/device/Device.h"
#include "engine/media/DeviceCamera.h"
#include "engine/render/PlaneRenderer.h"
#include "game/camera/OrientedPlane.h"
#include "game/screens/ScreenManager.h"

namespace game {

float DeviceCameraController::VideoRatio(int aScreenWidth, int aScreenHeight, int aPictureWidth, int aPictureHeight) {
    const float larger = static_cast<float>(std::max(aScreenWidth, aScreenHeight));
    const float smaller = static_cast<float>(std::min(aScreenWidth, aScreenHeight));
    // An unusable size gives 1, the ratio that ScaleCorrection treats as no change.
    if (smaller <= 0 || aPictureWidth <= 0 || aPictureHeight <= 0) return 1;
    // A 1920x1080 screen with a 640x480 picture gives 1.778 / 1.333 = 1.333; with the sides
    // swapped to 480x640 it gives 1.778 / 0.75 = 2.37.
    return (larger / smaller) / (static_cast<float>(aPictureWidth) / static_cast<float>(aPictureHeight));
}

void DeviceCameraController::OnStart() {
    webcam = GetWorld().TryGet<eng::DeviceCamera>();
    e_CameraPlaneObj = eng::Ref<eng::SceneObject>(GetObject().FindChild(CAMERA_PLANE));
    if (webcam) webcam->Play();
    StartRoutine(HideBackgroundWhenPlaying());
}

eng::Routine DeviceCameraController::HideBackgroundWhenPlaying() {
    while (!isPlaying()) co_await eng::WaitNextFrame{};
    if (ScreenManager::IsInstantiated() && ScreenManager::Instance()->HaveScreen(EScreen::DefaultBackground))
        ScreenManager::Instance()->Hide(EScreen::DefaultBackground);
}

void DeviceCameraController::OnUpdate() {
    // Passing this test also means webcam is not null, which the code below relies on.
    if (!isPlaying()) return;
    eng::SceneObject* plane = e_CameraPlaneObj.Get();
    auto* renderer = plane ? plane->GetComponent<eng::PlaneRenderer>() : nullptr;
    if (webcam->Width() > MIN_CORRECTED_WIDTH && !isCorrected) {
        const eng::Device* device = GetWorld().TryGet<eng::Device>();
        int pictureWidth = webcam ? webcam->Width() : 640, pictureHeight = webcam ? webcam->Height() : 480;
        // The ratio is the picture's as the plane lays it: a plane that shows upright pictures on their side swaps its sides.
        if (renderer && renderer->m_PictureOnItsSide) std::swap(pictureWidth, pictureHeight);
        // Set even when the plane has no OrientedPlane, so the correction is tried just once.
        // ScaleCorrection works on the present scale, so a repeated call would compound.
        isCorrected = true;
        screenVideoRatio = device ? VideoRatio(device->ScreenWidth(), device->ScreenHeight(), pictureWidth, pictureHeight) : 1;
        if (OrientedPlane* controller = plane ? plane->GetComponent<OrientedPlane>() : nullptr)
            controller->ScaleCorrection(screenVideoRatio);
    }
    if (renderer && plane->IsActiveInHierarchy()) renderer->SetMainTexture(webcam->GetTexture());
}

void DeviceCameraController::StartWork() {
    if (webcam) webcam->Play();
}

void DeviceCameraController::StopWork() {
    if (!isPlaying()) return;
    webcam->Stop();
    eng::SceneObject* plane = e_CameraPlaneObj.Get();
    if (plane && plane->IsActiveInHierarchy())
        if (auto* renderer = plane->GetComponent<eng::PlaneRenderer>()) renderer->SetMainTexture(nullptr);
}

bool DeviceCameraController::isPlaying() const { return webcam && webcam->IsPlaying(); }

}  // namespace game
