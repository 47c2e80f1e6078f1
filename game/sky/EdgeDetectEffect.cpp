/*
 * Switches the renderer's edge detection on and off with this component, once OnStart has found
 * image effects supported and a shader named.
 */
#include "game/sky/EdgeDetectEffect.h"

#include "engine/world/World.h"
#include "engine/render/Renderer.h"

namespace game {

void EdgeDetectEffect::OnStart() {
    const eng::Renderer* renderer = GetWorld().TryGet<eng::Renderer>();
    if (!renderer || !renderer->ImageEffectsSupported() || EdgeDetectShader.empty()) {
        SetEnabled(false);
        return;
    }
    mat = true;
    Apply(true);
}

void EdgeDetectEffect::OnEnable() {
    // Until OnStart has passed its checks mat is false, so enabling does nothing.
    if (mat) Apply(true);
}

void EdgeDetectEffect::OnDisable() { Apply(false); }

void EdgeDetectEffect::Apply(bool aOn) {
    if (auto* renderer = GetWorld().TryGet<eng::Renderer>()) renderer->SetEdgeDetect(aOn);
}

}  // namespace game
