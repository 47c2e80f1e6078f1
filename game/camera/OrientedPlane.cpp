/*
 * Turns and scales a plane to fill the view of an orthographic camera in the screen's current
 * orientation. PlaceAtStart sets the distance and the angle set, then applies the orientation;
 * OnUpdate repeats that until the timer runs out. ApplyOrientation overwrites the whole scale, so
 * ScaleCorrection has to follow it each time, with the ratio kept in screenRatio.
 */
#include "game/camera/OrientedPlane.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"
#include "engine/device/Device.h"
#include "engine/render/PlaneRenderer.h"

namespace game {

eng::Device* OrientedPlane::FindDevice() const { return GetWorld().TryGet<eng::Device>(); }

float OrientedPlane::OrthographicSize() const {
    // Unset, it is the camera the plane is drawn through (a screen's plane: the screen camera).
    const eng::Camera* camera = cam.Get() ? cam.Get() : eng::PlaneRenderer::ViewCamera(GetObject());
    return camera ? camera->m_OrthographicSize : 5.0f;
}

bool OrientedPlane::HasTurnedCamera(const std::string& aModelName) {
    std::string lower = aModelName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Both parts must occur, in any letter case: "Nexus 5X" matches, "Nexus 5" does not.
    return lower.find("nexus") != std::string::npos && lower.find("5x") != std::string::npos;
}

void OrientedPlane::ChooseAngles(const std::string& aModelName) {
    if (HasTurnedCamera(aModelName)) {
        and_pRot = {0, 90, 270};
        and_puRot = {0, 270, 90};
        and_lRot = {-90, 0, 0};
        and_lrRot = {90, 180, 0};
    } else {
        and_pRot = {0, 270, 90};
        and_puRot = {0, 90, 270};
        and_lRot = {90, 180, 0};
        and_lrRot = {-90, 0, 0};
    }
}

void OrientedPlane::ApplyOrientation() {
    const eng::Device* device = FindDevice();
    if (!device) return;
    const float w = static_cast<float>(device->ScreenWidth()), h = static_cast<float>(device->ScreenHeight());
    // A screen without a size would make the divisions below meaningless, so the plane keeps its
    // last transform.
    if (w <= 0 || h <= 0) return;
    const float larger = std::max(w, h), smaller = std::min(w, h);
    eng::SceneObject& object = GetObject();
    const eng::ScreenOrientation orientation = device->Orientation();
    const eng::Vector3* angles = nullptr;
    switch (orientation) {
        case eng::ScreenOrientation::Portrait: angles = &and_pRot; break;
        case eng::ScreenOrientation::PortraitUpsideDown: angles = &and_puRot; break;
        case eng::ScreenOrientation::LandscapeLeft: angles = &and_lRot; break;
        case eng::ScreenOrientation::LandscapeRight: angles = &and_lrRot; break;
        default: return;  // undetermined or turning by itself: left as it is
    }
    const bool portrait = orientation == eng::ScreenOrientation::Portrait || orientation == eng::ScreenOrientation::PortraitUpsideDown;
    // The orthographic size is half the view's height. With size 5 on a 1080x1920 portrait screen,
    // height is 10 and width is 10 * 1080 / 1920 = 5.625, so the scale becomes (1, 1, 0.5625).
    height = 2 * OrthographicSize();
    width = height * (portrait ? smaller / larger : larger / smaller);
    object.SetLocalEulerAngles(*angles);
    // The plane's X runs along the screen's long side.
    object.SetLocalScale(portrait ? eng::Vector3{height / PLANE_SIZE, 1, width / PLANE_SIZE}
                                  : eng::Vector3{width / PLANE_SIZE, 1, height / PLANE_SIZE});
}

void OrientedPlane::ScaleCorrection(float aRatio) {
    screenRatio = aRatio;
    eng::Vector3 scale = GetObject().GetLocalScale();
    // Either branch enlarges one side and leaves the other: 1.333 makes z a third longer, 0.8
    // makes x 1.25 times as wide. A ratio of 1, zero or less keeps the scale, though screenRatio
    // has already taken it.
    if (aRatio > 1) scale.z *= aRatio;
    else if (aRatio > 0 && aRatio < 1) scale.x /= aRatio;
    else return;
    GetObject().SetLocalScale({scale.x, 1, scale.z});
}

void OrientedPlane::PlaceAtStart(float aDistance) {
    GetObject().SetLocalPosition({0, 0, aDistance});
    if (const eng::Device* device = FindDevice()) ChooseAngles(device->ModelName());
    ApplyOrientation();
    ScaleCorrection(1);
}

void OrientedPlane::OnUpdate() {
    // The timer sums frame times and is not reset here, so later turns of the screen are not
    // followed.
    if (timer >= TRACKING_SECONDS) return;
    timer += GetWorld().GetTime().deltaTime;
    ApplyOrientation();
    // A picture's aspect corrected meanwhile (a camera that delivers at once) stays corrected.
    ScaleCorrection(screenRatio);
}

}  // namespace game
