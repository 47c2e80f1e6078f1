#include "game/hunt/HuntRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/hunt/AnimatedArrow.h"
#include "game/hunt/DadIvuvARScreen.h"
#include "game/hunt/HUDScreen.h"
#include "game/hunt/NotificationSound.h"
#include "game/menus/CustomBlocker.h"
#include "game/menus/PlainPopups.h"
#include "game/menus/QRCodePopUpScreen.h"
#include "game/menus/QuitPopUp.h"
#include "game/menus/SOBackgroundConfig.h"
#include "game/menus/TutorialPopupScreen.h"

namespace game {

void RegisterHuntTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<DadIvuvARScreen>("DadIvuvARScreen");
    registry.Register<HUDScreen>("HUDScreen");
    registry.Register<NotificationSound>("NotificationSound");
    registry.Register<AnimatedArrow>("AnimatedArrow");
    registry.Register<TutorialPopupScreen>("TutorialPopupScreen");
    registry.Register<QuitPopUp>("QuitPopUp");
    registry.Register<QRCodePopUpScreen>("QRCodePopUpScreen");
    registry.Register<ScanQRCodePopUp>("ScanQRCodePopUp");
    registry.Register<SnowFlakePopUpScreen>("SnowFlakePopUpScreen");
    registry.Register<CustomBlocker>("CustomBlocker");
    registry.RegisterDataAsset<SOBackgroundConfig>("SOBackgroundConfig");
}

}  // namespace game
