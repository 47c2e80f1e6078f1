/*
 * Each update takes the turn GyroCamera last recorded and rotates this object about the vertical
 * by a share of it. Pitch and roll changes are scaled into offset too, but don't turn the layer.
 */
#include "game/sky/SkyDomeParallaxeEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"
#include "game/base/ComfortSettings.h"
#include "game/sky/GyroCamera.h"

namespace game {

void SkyDomeParallaxeEffect::Describe(eng::Fields<SkyDomeParallaxeEffect>& f) {
    f.Field("gyroController", &SkyDomeParallaxeEffect::gyroController);
    f.Field("rotationEffect", &SkyDomeParallaxeEffect::rotationEffect);
}

void SkyDomeParallaxeEffect::OnStart() {
    // An authored camera wins; the search runs once, and if it finds none OnUpdate does nothing.
    if (!gyroController) gyroController = GetWorld().FindObjectOfType<GyroCamera>();
}

// Reduced motion: the layer stays with the rest of the sky.
void SkyDomeParallaxeEffect::OnUpdate() {
    if (!gyroController || Comfort(GetWorld()).reducedMotion) return;
    ApplyOffset(gyroController->GetOffsetRotation());
}

void SkyDomeParallaxeEffect::ApplyOffset(eng::Vector3 aCameraOffset) {
    offset = aCameraOffset;
    // Headings wrap at 360: from 350 to 10 the difference is -340, which becomes 20, and a share
    // of 0.2 turns the layer 4 degrees.
    if (offset.y < -180) offset.y += 360;
    else if (offset.y > 180) offset.y -= 360;
    offset = offset * rotationEffect;
    eng::SceneObject& layer = GetObject();
    layer.SetEulerAngles(layer.GetEulerAngles() + eng::Vector3{0, offset.y, 0});
}

}  // namespace game
