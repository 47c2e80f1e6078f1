#include "game/menus/PopupRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/menus/CollectionRegistration.h"
#include "game/menus/CustomBlocker.h"
#include "game/menus/PlainPopups.h"
#include "game/menus/QRCodePopUpScreen.h"
#include "game/menus/QuitPopUp.h"
#include "game/menus/SOBackgroundConfig.h"
#include "game/menus/TutorialPopupScreen.h"
// The main menu and the contest.
#include "game/menus/ContestPopups.h"
#include "game/menus/ContestWebView.h"
#include "game/menus/MainMenuScreen.h"
#include "game/menus/Reward.h"
#include "game/menus/RewardMoment.h"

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
    // The main menu and the contest.
    registry.Register<MainMenuScreen>("MainMenuScreen");
    registry.Register<Reward>("Reward");
    registry.Register<RewardMoment>("RewardMoment");
    registry.Register<ContestWebView>("ContestWebView");
    registry.Register<ContestFirstAccessPopUp>("ContestFirstAccessPopUp");
    registry.Register<ContestReminderPopup>("ContestReminderPopup");
    registry.Register<BigContestBriefPopUp>("BigContestBriefPopUp");
    registry.Register<BigContestCompletedPopUp>("BigContestCompletedPopUp");
    registry.Register<RulesPopUp>("RulesPopUp");
    registry.Register<IncreaseYourChancesPopUp>("IncreaseYourChancesPopUp");
    // The collection and the snowflake code.
    RegisterCollectionTypes();
}

}  // namespace game
