/*
 * Creates a station's sky from its template and tracks when all its constellations are found.
 * Constellations join the list through the spawn event, for which OnCreate registers, and every
 * found event rechecks the whole list. A full set is announced with a translated text. If looking
 * down was enabled as a reset at creation, the next look down resets the set and the hunt can
 * start again.
 */
#include "game/sky/SkyStation.h"

#include "game/sky/StationMap.h"

#include "engine/scene/Content.h"
#include "engine/core/Log.h"
#include "engine/loc/Localization.h"
#include "engine/world/World.h"
#include "game/events/EventManager.h"
#include "game/sky/Constellation.h"
#include "game/sky/SkyStationData.h"
#include "game/base/SkyTypes.h"



namespace game {

SkyStation::StationDataLookup SkyStation::StationDataIn(const StationMap* aMap, eng::Content* aContent) {
    // The lookup keeps both raw pointers, so the map and the content must outlive it. When there
    // is a map the content is not consulted, even for a station the map lacks.
    return [aMap, aContent](EStation aStation) -> const SkyStationData* {
        if (aMap) return aMap->Contains(aStation) ? (*aMap)[aStation] : nullptr;
        return aContent ? aContent->Data<SkyStationData>("data/stations/" + std::string(ToString(aStation))) : nullptr;
    };
}

SkyStation* SkyStation::CreateStationSky(std::string_view aStationName, const StationDataLookup& aStationData) {
    // The names are compared in value order, exactly.
    for (std::size_t i = 0; i < StationNames().size(); ++i) {
        if (StationNames()[i] != aStationName) continue;
        // The position of the name is used as the enum value, so StationNames() must stay in the
        // order of EStation.
        const SkyStationData* data = aStationData ? aStationData(static_cast<EStation>(i)) : nullptr;
        eng::World* world = eng::World::Current();
        if (!data || !data->skyStationTemplate || !world) {
            eng::Log::Error("Station " + std::string(aStationName) + " has no sky in the station map");
            return nullptr;
        }
        eng::SceneObject* root = world->Instantiate(*data->skyStationTemplate);
        root->SetPosition(eng::Vector3::Zero());
        root->SetRotation(eng::Quaternion::Identity());
        // Sent only once the root stands at the origin, so listeners meet a placed sky.
        EventManager::Instance()->Dispatch<EGlobalEvent::OnSkyStationCreated>(data);
        return root->GetComponent<SkyStation>();
    }
    return nullptr;
}

void SkyStation::OnCreate() {
    EventManager* events = EventManager::Instance();
    events->AddListener(EGlobalEvent::OnConstellationSpawned, this, &SkyStation::AddConstellation);
    events->AddListener(EGlobalEvent::OnConstellationFound, this, &SkyStation::CheckConstellationStatus);
    // Remembered so that OnDestroy removes exactly what was added here, even if resetWhenLookDown
    // changes in between.
    mListensToLookDown = resetWhenLookDown;
    if (mListensToLookDown) events->AddListener(EGlobalEvent::OnDeviceLookDown, this, &SkyStation::CheckForResetState);
    mListening = true;
}

void SkyStation::OnDestroy() {
    if (!mListening || !EventManager::IsInstantiated()) return;
    EventManager* events = EventManager::Instance();
    events->RemoveListener(EGlobalEvent::OnConstellationSpawned, this, &SkyStation::AddConstellation);
    events->RemoveListener(EGlobalEvent::OnConstellationFound, this, &SkyStation::CheckConstellationStatus);
    if (mListensToLookDown)
        events->RemoveListener(EGlobalEvent::OnDeviceLookDown, this, &SkyStation::CheckForResetState);
    mListening = false;
}

void SkyStation::AddConstellation(Constellation* aConstellation) { mConstellationList.emplace_back(aConstellation); }

void SkyStation::CheckConstellationStatus() {
    mCount = 0;
    for (const eng::Ref<Constellation>& ref : mConstellationList) {
        const Constellation* c = ref.Get();
        // One constellation that can still be activated ends the check. A reference whose object
        // is gone counts as found: with two found and one gone, mCount reaches 3 of 3 and the
        // event is sent. An empty list sends nothing.
        if (c && c->CanBeActivate()) {
            mCount = 0;
            return;
        }
        ++mCount;
        if (mCount == static_cast<int>(mConstellationList.size())) {
            mAllConstellationFound = true;
            EventManager::Instance()->Dispatch<EGlobalEvent::OnAllConstellationFound>(
                GetWorld().GetLocalization().Translate(ALL_FOUND_TERM));
        }
    }
}

void SkyStation::CheckForResetState() {
    // Looking down before the set is complete leaves the progress alone.
    if (!mAllConstellationFound) return;
    for (const eng::Ref<Constellation>& ref : mConstellationList)
        if (Constellation* c = ref.Get()) c->ResetState();
    EventManager::Instance()->Dispatch<EGlobalEvent::OnAllConstellationReset>(
        GetWorld().GetLocalization().Translate(RESET_TERM));
    // Further looks down do nothing until the whole set has been found again.
    mAllConstellationFound = false;
}

}  // namespace game
