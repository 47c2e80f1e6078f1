#include "game/menus/PopupRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/menus/CollectionRegistration.h"
#include "game/menus/CustomBlocker.h"
#include "game/menus/PlainPopups.h"
#include "game/menus/QRCodePopUpScreen.h"
#include "game/menus/QuitPopUp.h"
#include "game/menus/SOBackgroundConfig.h"
#include "game/menus/TutorialPopupScreen.h"

namespace game {

void RegisterPopupTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<TutorialPopupScreen>("TutorialPopupScreen");
    registry.Register<QuitPopUp>("QuitPopUp");
    registry.Register<QRCodePopUpScreen>("QRCodePopUpScreen");
    registry.Register<ScanQRCodePopUp>("ScanQRCodePopUp");
    registry.Register<SnowFlakePopUpScreen>("SnowFlakePopUpScreen");
    registry.Register<CustomBlocker>("CustomBlocker");
    registry.RegisterDataAsset<SOBackgroundConfig>("SOBackgroundConfig");
    // The collection and the snowflake code.
    RegisterCollectionTypes();
}

}  // namespace game
