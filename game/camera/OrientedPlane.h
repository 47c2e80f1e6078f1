#pragma once
// A plane in front of an orthographic camera, turned and sized to the screen's
// orientation during its first second, with a scale correction for a picture's
// aspect. CamTexture and PlaneResizer are the two kinds.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"

namespace eng {
class Device;
enum class ScreenOrientation;
}

namespace game {

class OrientedPlane : public eng::Component {
public:
    // The plane mesh's side, in its own X and Z axes.
    static constexpr float PLANE_SIZE = 10;
    // How long the plane follows the screen's orientation after it starts.
    static constexpr float TRACKING_SECONDS = 1;

    eng::Ref<eng::Camera> cam;
    float height = 0;
    float width = 0;
    float screenRatio = 1;
    eng::Vector3 and_pRot{0, 270, 90};
    eng::Vector3 and_puRot{0, 90, 270};
    eng::Vector3 and_lRot{90, 180, 0};
    eng::Vector3 and_lrRot{-90, 0, 0};
    float timer = 0;

    static void Describe(eng::Fields<OrientedPlane>& f) { f.Field("cam", &OrientedPlane::cam); }

    // Multiplies the plane's length (r > 1) or divides its width (0 < r < 1) by r.
    void ScaleCorrection(float aRatio);
    // Turns and sizes the plane to the screen as it is now.
    void ApplyOrientation();
    // The angle sets for a device model: a few models mount their camera the other way.
    void ChooseAngles(const std::string& aModelName);
    // Whether a model takes the second set of angles.
    [[nodiscard]] static bool HasTurnedCamera(const std::string& aModelName);

    void OnUpdate() override;

protected:
    // Position, angles, orientation and a neutral scale correction, as both kinds start.
    void PlaceAtStart(float aDistance);
    [[nodiscard]] float OrthographicSize() const;
    [[nodiscard]] eng::Device* FindDevice() const;
};

}  // namespace game
