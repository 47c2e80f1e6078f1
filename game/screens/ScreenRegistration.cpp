#include "game/screens/ScreenRegistration.h"

#include "engine/anim/StateBehaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/screens/AnimatedScreenTransition.h"
#include "game/screens/BaseAppScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenStateBehaviours.h"

namespace game {

void RegisterScreenTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<ScreenManager>("ScreenManager");
    registry.Register<BaseScreen>("BaseScreen");
    registry.Register<BaseAppScreen>("BaseAppScreen");
    registry.Register<AnimatedScreenTransition>("AnimatedScreenTransition");
    registry.Register<ScreenLayer>("ScreenLayer");
    registry.RegisterDataAsset<ScreenMap>("ScreenMap");
    registry.RegisterDataAsset<ScreenLayerMap>("ScreenLayerMap");
    eng::StateBehaviourRegistry::Get().Register<ScreenActivate>("ScreenActivate");
    eng::StateBehaviourRegistry::Get().Register<ScreenDeactivate>("ScreenDeactivate");
}

}  // namespace game
