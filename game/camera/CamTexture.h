#pragma once
// The camera picture on a plane in front of an orthographic camera, with a
// temporary picture until the camera delivers; the plane is turned and sized
// to the screen like a PlaneResizer.
#include <string>

#include "engine/core/Routine.h"
#include "game/camera/OrientedPlane.h"

namespace eng {
class DeviceCamera;
}

namespace game {

class CamTexture : public OrientedPlane {
public:
    static constexpr float DISTANCE = 91.6f;

    std::string tempTexture;  // picture name shown until the camera plays

    static void Describe(eng::Fields<CamTexture>& f) {
        f.Inherit<OrientedPlane>();
        f.Field("tempTexture", &CamTexture::tempTexture);
    }

    void OnStart() override;
    void OnDestroy() override;

private:
    eng::Routine ShowCameraWhenPlaying();
    [[nodiscard]] eng::DeviceCamera* camTexture() const;
};

}  // namespace game
