/*
 * Enters the hunt's seven component types into the engine's component registry in one call, each
 * needing its own header and Register line here.
 */
#include "game/hunt/HuntRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/hunt/AnimatedArrow.h"
#include "game/hunt/DadIvuvARScreen.h"
#include "game/hunt/DadIvuvQRCodeScreen.h"
#include "game/hunt/HUDScreen.h"
#include "game/hunt/FindFlourish.h"
#include "game/hunt/HuntGuide.h"
#include "game/hunt/NotificationSound.h"

namespace game {

void RegisterHuntTypes() {
    // Bound by reference, so the types land in the registry itself and not in a local copy.
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<DadIvuvARScreen>();
    registry.Register<DadIvuvQRCodeScreen>();
    registry.Register<HUDScreen>();
    registry.Register<NotificationSound>();
    registry.Register<AnimatedArrow>();
    registry.Register<HuntGuide>();
    registry.Register<FindFlourish>();
}

}  // namespace game
