#pragma once
// The detector on the sky camera: one ray a frame from the camera along its
// view finds the constellation at the centre of the view. Aiming at a
// findable one starts its reveal; looking away, or straight at another one,
// cancels it. Revealed constellations are left alone.
#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioEvents.h"

namespace eng {
class Camera;
}

namespace game {

class Constellation;

class CamConstellationDetection : public eng::Component {
public:
    static constexpr float MAX_DISTANCE = 500;
    static constexpr const char* SCANNING_SOUND = audio_event::FINDING_CONSTELLATION;
    static constexpr const char* SCANNING_LOG = "Constellation in Progress";

    void OnCreate() override;
    void OnUpdate() override;

    Constellation* GetConstellationTracked() const { return constellationTracked.Get(); }

    eng::Ref<Constellation> constellationTracked;
    eng::Ref<Constellation> lastConstellationTracked;
    int currentIdTracked = 0;
    int lastIdTracked = 0;
    eng::Ref<eng::Camera> cam;
    eng::Ray ray;
    eng::LayerMask constellationLayer;

    static void Describe(eng::Fields<CamConstellationDetection>& f) {
        f.Field("constellationLayer", &CamConstellationDetection::constellationLayer);
    }

private:
    void PostScanningSound();
};

}  // namespace game
