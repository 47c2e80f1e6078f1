#pragma once
// Shows one model at a time out of an authored list, stepping through it with
// wrap-around at both ends.
#include <vector>

#include "game/base/SceneSingleton.h"
#include "engine/scene/Fields.h"

namespace eng {
class Template;
}

namespace game {

class ViewerManager : public SceneSingleton<ViewerManager> {
public:
    // Destroys the current copy and creates the one at currentID.
    void SpawnModel();
    void NextModel();
    void PreviousModel();

    static void Describe(eng::Fields<ViewerManager>& f) {
        f.Field("modelList", &ViewerManager::modelList);
        f.Field("currentID", &ViewerManager::currentID);
    }

    std::vector<const eng::Template*> modelList;
    int currentID = 0;
    eng::Ref<eng::SceneObject> currentModel;

protected:
    void OnStart() override { SpawnModel(); }
};

}  // namespace game
