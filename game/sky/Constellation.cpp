/*
 * Keeps one constellation's state during a visit and records its find in the player's save.
 * OnCreate caches the animator, OnStart picks up the saved record and makes the constellation
 * findable, and SetConstellationFound ends a reveal by announcing the find and saving it if it is
 * the first.
 */
#include "game/sky/Constellation.h"

#include "engine/anim/Animator.h"
#include "engine/world/World.h"
#include "game/events/EventManager.h"
#include "game/save/SaveManager.h"

namespace game {

void Constellation::Describe(eng::Fields<Constellation>& f) {
    // The save holds records for ids 0 to 20 only and a find reads the record
    // unconditionally: any other id is a mistake in the content.
    f.Field("constellationID", &Constellation::constellationID, [](const int& aId) {
        return IsConstellationId(aId) ? std::string()
                                      : "a constellation id lies from 0 to " + std::to_string(CONSTELLATION_COUNT - 1);
    });
    f.Field("IsRare", &Constellation::IsRare);
}

eng::Animator* Constellation::Animator() const { return animator.Get(); }

void Constellation::OnCreate() { animator = GetComponent<eng::Animator>(); }

// A saved record is shared, not copied, so later changes to constellationData also change the
// save's entry. Without one, the fresh record stays local until the first find stores it.
void Constellation::OnStart() {
    constellationData = std::make_shared<ConstellationData>();
    UserSave& save = SaveManager::Instance()->GetUserSave();
    const auto& dict = save.GetDictConstellationData();
    if (auto it = dict.find(constellationID); it != dict.end() && it->second) constellationData = it->second;
    canBeActivate = true;
    isActived = false;
    isRevealed = false;
}

void Constellation::SetConstellationFound() {
    EventManager* events = EventManager::Instance();
    events->Dispatch<EGlobalEvent::OnStopScanningConstellation>();
    canBeActivate = false;
    isRevealed = true;
    SaveManager* saves = SaveManager::Instance();
    UserSave& save = saves->GetUserSave();
    const auto& dict = save.GetDictConstellationData();
    auto it = dict.find(constellationID);
    // Read before isFound is set below: constellationData may be the save's own record, and a
    // later read would then take a first find for a repeat.
    const bool alreadyFound = it != dict.end() && it->second && it->second->isFound;
    if (!constellationData) constellationData = std::make_shared<ConstellationData>();
    constellationData->isFound = true;
    GetWorld().Local<LatestFind>() = {true, GetConstellation()};
    events->Dispatch<EGlobalEvent::OnConstellationFoundWithParam>(alreadyFound, IsRare);
    events->Dispatch<EGlobalEvent::OnConstellationFound>();
    // A repeat find is still announced, but keeps its first revealTime, leaves isNew alone and
    // writes no save.
    if (alreadyFound) return;
    constellationData->revealTime = GetWorld().GetClock().Now();
    constellationData->isNew = true;
    save.SetDictConstellationData(constellationID, constellationData);
    saves->Save();
}

void Constellation::ResetState() {
    isRevealed = false;
    canBeActivate = true;
    isActived = false;
    SetRevealed(false);
}

// Does nothing when the object has no animator.
void Constellation::SetRevealed(bool aRevealed) {
    if (eng::Animator* a = animator.Get()) a->SetBool(REVEALED_PARAMETER, aRevealed);
}

std::string Constellation::EventTraceJson() const {
    return "{\"id\": " + std::to_string(constellationID) + ", \"name\": \"" + std::string(ToString(GetConstellation())) +
           "\"}";
}

}  // namespace game
