/*
 * Waits for a station's sky to be created and copies that station's colours into property blocks:
 * two gradient colours for the dome and a ramp for each aurora mesh. Listening begins in OnStart,
 * so a sky created before that does not colour the dome. mListening ties the removal in OnDestroy
 * to a registration that really took place.
 */
#include "game/sky/SkyDomeColor.h"

#include "engine/core/SceneObject.h"
#include "game/events/EventManager.h"
#include "game/sky/SkyStationData.h"

namespace game {

void SkyDomeColor::OnStart() {
    renderer = GetObject().GetComponent<eng::MeshRenderer>();
    materialBlock = {};
    EventManager::Instance()->AddListener(EGlobalEvent::OnSkyStationCreated, this, &SkyDomeColor::SetSkyDome);
    mListening = true;
}

void SkyDomeColor::OnDestroy() {
    // The event manager may be gone before this object; then no listener is left to remove.
    if (!mListening || !EventManager::IsInstantiated()) return;
    EventManager::Instance()->RemoveListener(EGlobalEvent::OnSkyStationCreated, this, &SkyDomeColor::SetSkyDome);
    mListening = false;
}

void SkyDomeColor::SetSkyDome(const SkyStationData* aData) {
    if (!aData) return;
    SetDomeColor(aData->PrimaryColor(), aData->SecondaryColor());
    SetAuroreTexture(aData->AuroreTexture());
}

void SkyDomeColor::SetDomeColor(eng::Color aPrimary, eng::Color aSecondary) {
    // Covers a direct call made before OnStart has looked up the renderer.
    if (!renderer) renderer = GetObject().GetComponent<eng::MeshRenderer>();
    if (!renderer) return;
    renderer->GetPropertyBlock(materialBlock);
    materialBlock.SetColor(MAX_COLOR, aPrimary);
    materialBlock.SetColor(MIN_COLOR, aSecondary);
    renderer->SetPropertyBlock(materialBlock);
}

void SkyDomeColor::SetAuroreTexture(const std::vector<eng::Color>& aTexture) {
    for (const eng::Ref<eng::SceneObject>& aurora : auroreArray) {
        // An empty slot or an object without a mesh is skipped, and the others still get the ramp.
        if (!aurora) continue;
        auto* mesh = aurora->GetComponent<eng::MeshRenderer>();
        if (!mesh) continue;
        eng::MaterialPropertyBlock block;
        mesh->GetPropertyBlock(block);
        block.SetRamp(AURORA_RAMP, aTexture);
        mesh->SetPropertyBlock(block);
    }
}

}  // namespace game
