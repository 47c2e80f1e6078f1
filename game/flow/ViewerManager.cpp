/*
 * Replaces the shown copy with a neighbouring template's, wrapping the index before each spawn.
 */
#include "game/flow/ViewerManager.h"

namespace game {

void ViewerManager::SpawnModel() {
    if (currentModel) GetWorld().Destroy(currentModel.Get());
    currentModel = nullptr;
    if (currentID < 0 || currentID >= static_cast<int>(modelList.size()) || !modelList[currentID]) return;
    currentModel = GetWorld().Instantiate(*modelList[currentID]);
}

void ViewerManager::NextModel() {
    if (modelList.empty()) return;
    currentID = (currentID + 1) % static_cast<int>(modelList.size());
    SpawnModel();
}

void ViewerManager::PreviousModel() {
    if (modelList.empty()) return;
    const int count = static_cast<int>(modelList.size());
    // Adding count first avoids a negative remainder: with 3 models, stepping back from 0 gives (0
    // - 1 + 3) % 3 = 2.
    currentID = (currentID - 1 + count) % count;
    SpawnModel();
}

}  // namespace game
