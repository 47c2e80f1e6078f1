#pragma once
// Runs the device camera for the QR decoder and shows its picture on the child
// plane "CameraPlane"; once the camera delivers, the menu background screen is
// hidden so that the picture is seen. The picture's aspect is corrected once,
// on the first picture wider than 200 pixels.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Fields.h"

namespace eng {
class DeviceCamera;
class SceneObject;
}

namespace game {

class DeviceCameraController : public eng::Component {
public:
    static constexpr const char* CAMERA_PLANE = "CameraPlane";
    // Pictures this wide or narrower are shown uncorrected.
    static constexpr int MIN_CORRECTED_WIDTH = 200;

    eng::Ref<eng::SceneObject> e_CameraPlaneObj;
    bool isCorrected = false;
    float screenVideoRatio = 1;
    bool useCameraPlugin = true;  // one camera back end on every platform here; kept for authored content

    static void Describe(eng::Fields<DeviceCameraController>& f) {
        f.Field("useCameraPlugin", &DeviceCameraController::useCameraPlugin);
    }

    // Plays the camera, if there is one.
    void StartWork();
    // Stops the camera if it plays, and clears the plane's picture.
    void StopWork();
    [[nodiscard]] bool isPlaying() const;
    // The camera handle; null on a device without camera system.
    [[nodiscard]] eng::DeviceCamera* dWebCam() const { return webcam; }

    // (larger screen side / smaller) / (picture width / height).
    [[nodiscard]] static float VideoRatio(int aScreenWidth, int aScreenHeight, int aPictureWidth, int aPictureHeight);

    void OnStart() override;
    void OnUpdate() override;

private:
    eng::Routine HideBackgroundWhenPlaying();

    eng::DeviceCamera* webcam = nullptr;  // a world system: lives as long as the world
};

}  // namespace game
