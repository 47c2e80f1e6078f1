/*
 * Puts SaveManager in the shared component registry, where later lookups by type can find it.
 */
#include "game/save/SaveRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/save/SaveManager.h"

namespace game {

void RegisterSaveTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<SaveManager>();
}

}  // namespace game
