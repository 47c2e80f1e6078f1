/*
 * Adds the hunt and QR decoding component types to the engine's shared component registry, each
 * under a string key.
 */
#include "game/hunt/HuntRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/camera/QRDecodeTest.h"
#include "game/camera/QRDecoder.h"
#include "game/hunt/AnimatedArrow.h"
#include "game/hunt/DadIvuvARScreen.h"
#include "game/hunt/DadIvuvQRCodeScreen.h"
#include "game/hunt/HUDScreen.h"
#include "game/hunt/NotificationSound.h"

namespace game {

void RegisterHuntTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    // The key matches the class name here, but the compiler does not link the two: renaming a
    // class leaves its key as it was.
    registry.Register<DadIvuvARScreen>("DadIvuvARScreen");
    registry.Register<DadIvuvQRCodeScreen>("DadIvuvQRCodeScreen");
    registry.Register<HUDScreen>("HUDScreen");
    registry.Register<NotificationSound>("NotificationSound");
    registry.Register<AnimatedArrow>("AnimatedArrow");
    registry.Register<QRDecodeTest>("QRDecodeTest");
    registry.Register<QRDecoder>("QRDecoder");
}

}  // namespace game
