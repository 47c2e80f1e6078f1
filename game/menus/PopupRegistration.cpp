/*
 * Enters the menu component types in the engine's shared registry through one call,
 * RegisterPopupTypes, which ends by handing over to RegisterCollectionTypes for the collection's
 * own types.
 */
#include "game/menus/PopupRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/menus/TitleLoadingScreen.h"
#include "game/menus/CollectionRegistration.h"
#include "game/menus/CustomBlocker.h"
#include "game/menus/PlainPopups.h"
#include "game/menus/QRCodePopUpScreen.h"
#include "game/menus/QuitPopUp.h"
#include "game/menus/SettingsPopUp.h"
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
    registry.Register<TitleLoadingScreen>();
    registry.Register<TutorialPopupScreen>();
    registry.Register<QuitPopUp>();
    registry.Register<SettingsPopUp>();
    registry.Register<QRCodePopUpScreen>();
    // Their common base, PlainPopUp, gets no entry of its own here.
    registry.Register<ScanQRCodePopUp>();
    registry.Register<SnowFlakePopUpScreen>();
    registry.Register<CustomBlocker>();
    // This one derives from eng::DataAsset and not from a component, so it goes through the data
    // asset call.
    registry.RegisterDataAsset<SOBackgroundConfig>();
    // The main menu and the contest.
    registry.Register<MainMenuScreen>();
    // RewardStruct from the same header has no entry: it is a plain struct that holds a Reward
    // reference and a count, not a component.
    registry.Register<Reward>();
    registry.Register<RewardMoment>();
    registry.Register<ContestWebView>();
    registry.Register<ContestFirstAccessPopUp>();
    registry.Register<ContestReminderPopup>();
    registry.Register<BigContestBriefPopUp>();
    registry.Register<BigContestCompletedPopUp>();
    registry.Register<RulesPopUp>();
    registry.Register<IncreaseYourChancesPopUp>();
    // The collection and the snowflake code.
    RegisterCollectionTypes();
}

}  // namespace game
