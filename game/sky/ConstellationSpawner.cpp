/*
 * Places one constellation in the sky when it starts, unless a date lock holds it back. The anchor
 * is moved out and turned to face the world origin, the template is instantiated under it, and the
 * new constellation is announced through an event. A missing anchor, template or Constellation
 * component is logged and ends the start without that event.
 */
#include "game/sky/ConstellationSpawner.h"

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "game/events/EventManager.h"
#include "game/sky/Constellation.h"
#include "game/base/SkyTypes.h"

namespace game {

void ConstellationSpawner::Describe(eng::Fields<ConstellationSpawner>& f) {
    f.Field("constellationTemplate", &ConstellationSpawner::constellationTemplate);
    f.Field("anchor", &ConstellationSpawner::anchor);
    f.Field("angleX", &ConstellationSpawner::angleX);
    f.Field("angleY", &ConstellationSpawner::angleY);
    f.Field("distance", &ConstellationSpawner::distance);
    f.Field("lockedUntilDate", &ConstellationSpawner::lockedUntilDate);
    f.Field("daysBeforeToUnlock", &ConstellationSpawner::daysBeforeToUnlock);
    f.Field("daysAfterToLock", &ConstellationSpawner::daysAfterToLock);
}

void ConstellationSpawner::CheckToUnlock() {
    // Can open the lock but never closes it.
    if (IsInChristmasWindow(GetWorld().GetClock().Now(), daysBeforeToUnlock, daysAfterToLock)) lockedUntilDate = false;
}

void ConstellationSpawner::OnStart() {
    if (lockedUntilDate) {
        CheckToUnlock();
        // Still locked: nothing is spawned, and OnStart does not try again later.
        if (lockedUntilDate) return;
    }
    eng::SceneObject* anchorObject = anchor.Get();
    if (!anchorObject || !constellationTemplate) {
        eng::Log::Error("ConstellationSpawner " + GetObject().GetPath() + " has no anchor or no constellation template");
        return;
    }
    // Pushed out along its own forward direction before this object is turned, so an anchor below
    // this object in the hierarchy swings round with it to the given angles.
    anchorObject->SetPosition(anchorObject->GetPosition() + anchorObject->Forward() * distance);
    GetObject().SetRotation(eng::Quaternion::Euler(-angleX, angleY, 0));
    // Read after the rotation, since the direction to the origin depends on where the anchor ended
    // up.
    const eng::Vector3 toViewer = eng::Vector3::Zero() - anchorObject->GetPosition();
    anchorObject->SetRotation(eng::Quaternion::LookRotation(toViewer));
    eng::SceneObject* created = GetWorld().Instantiate(*constellationTemplate, anchorObject);
    constellation = created ? created->GetComponent<Constellation>() : nullptr;
    if (!constellation) {
        eng::Log::Error("ConstellationSpawner " + GetObject().GetPath() + ": its template carries no Constellation");
        return;
    }
    EventManager::Instance()->Dispatch<EGlobalEvent::OnConstellationSpawned>(constellation.Get());
}

}  // namespace game
