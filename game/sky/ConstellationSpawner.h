#pragma once
// A constellation slot of a station's sky: when it first runs it places its
// anchor at its elevation and bearing, facing the viewer at the origin, and
// creates its constellation there - unless the slot is date-locked and today
// lies outside its window around 25 December.
#include "engine/core/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

class Constellation;

class ConstellationSpawner : public eng::Component {
public:
    void OnStart() override;
    // Clears lockedUntilDate inside the date window.
    void CheckToUnlock();

    bool IsLock() const { return lockedUntilDate; }
    Constellation* GetConstellation() const { return constellation.Get(); }

    const eng::Template* constellationTemplate = nullptr;
    eng::Ref<eng::SceneObject> anchor;
    float angleX = 0;  // elevation above the horizon
    float angleY = 0;  // bearing about the vertical
    float distance = 20;
    bool lockedUntilDate = false;
    int daysBeforeToUnlock = 8;
    int daysAfterToLock = 1;
    eng::Ref<Constellation> constellation;

    static void Describe(eng::Fields<ConstellationSpawner>& f);
};

}  // namespace game
