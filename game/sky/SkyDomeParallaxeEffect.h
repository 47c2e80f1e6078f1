#pragma once
// Turns a layer of the dome by a share of the sky camera's heading change,
// for a parallax between the layer and the rest of the sky.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

class GyroCamera;

class SkyDomeParallaxeEffect : public eng::Component {
public:
    eng::Ref<GyroCamera> gyroController;  // the sky camera's; the scene's when not authored
    float rotationEffect = 0.2f;          // the share of the camera's turning the layer follows
    eng::Vector3 offset{0, 0, 0};         // the last applied offset

    static void Describe(eng::Fields<SkyDomeParallaxeEffect>& f);

    void OnStart() override;
    void OnUpdate() override;
    // One frame's step for a camera offset (the frame calls it with the camera's).
    void ApplyOffset(eng::Vector3 aCameraOffset);
};

}  // namespace game
