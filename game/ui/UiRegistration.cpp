/*
 * Adds the smart button, the smart toggle and the localized text to the component registry that
 * the engine hands out.
 */
#include "game/ui/UiRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/SmartButton.h"
#include "game/ui/SmartToggle.h"

namespace game {

void RegisterUiTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<SmartButton>();
    registry.Register<SmartToggle>();
    registry.Register<LocalizedText>();
}

}  // namespace game
