/*
 * Casts a ray each frame and turns what it hits into the start or the cancelling of a
 * constellation's reveal. The current target and the last one are remembered between frames, which
 * tells a steady aim from a jump to another constellation or a look into empty sky. Scanning
 * events go out through EventManager, while the animation is driven through SetRevealed.
 */
#include "game/sky/CamConstellationDetection.h"

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/log/Trace.h"
#include "game/audio/AudioEvents.h"
#include "game/events/EventManager.h"
#include "game/sky/Constellation.h"

namespace game {

void CamConstellationDetection::PostScanningSound() { PostAudioEvent(GetObject(), SCANNING_SOUND); }

void CamConstellationDetection::OnCreate() { cam = GetComponent<eng::Camera>(); }

void CamConstellationDetection::OnUpdate() {
    const eng::SceneObject& object = GetObject();
    ray = eng::Ray(object.GetPosition(), object.Forward());
    const auto hit = GetWorld().GetPhysics().Raycast(ray.origin, ray.direction, MAX_DISTANCE, constellationLayer);
    // The object hit may be a child of the constellation, so the search goes up through its
    // parents.
    Constellation* hitConstellation = hit ? hit->object->GetComponentInParent<Constellation>() : nullptr;
    if (hitConstellation) {
        constellationTracked = hitConstellation;
        currentIdTracked = hitConstellation->GetConstellationID();
        // SetIsActived(true) below closes this condition, so a steady aim sends the event and the
        // sound once, not every frame.
        if (!hitConstellation->IsActived() && hitConstellation->CanBeActivate()) {
            EventManager::Instance()->Dispatch<EGlobalEvent::OnScanningConstellation>();
            eng::Log::Info(SCANNING_LOG);
            PostScanningSound();
            hitConstellation->SetIsActived(true);
            hitConstellation->SetRevealed(true);
        }
        if (Constellation* last = lastConstellationTracked.Get(); last && currentIdTracked != lastIdTracked) {
            // The aim jumped straight from one constellation to another.
            if (!last->IsRevealed()) {
                last->SetIsActived(false);
                last->SetRevealed(false);
            }
            lastConstellationTracked = nullptr;
        }
        lastIdTracked = currentIdTracked;
        lastConstellationTracked = constellationTracked;
        return;
    }
    if (Constellation* tracked = constellationTracked.Get()) {
        EventManager::Instance()->Dispatch<EGlobalEvent::OnStopScanningConstellation>();
        tracked->SetIsActived(false);
        // IsRevealed turns true when the reveal has played through; before that the animation is
        // taken back, after it the figure stays shown.
        if (!tracked->IsRevealed()) tracked->SetRevealed(false);
        constellationTracked = nullptr;
    } else {
        constellationTracked = nullptr;  // a tracked constellation destroyed meanwhile
    }
}

}  // namespace game
