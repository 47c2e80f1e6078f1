/*
 * Translates between event numbers and their names through one table whose positions are the
 * enumerator values. Both lookups and the list given to eng::EnumNames read that table, so they
 * cannot disagree.
 */
#include "game/events/EGlobalEvent.h"

#include <array>

namespace game {
namespace {

// The order must follow EGlobalEvent exactly. Too many names fail to compile, but too few leave
// empty entries at the end without an error.
constexpr std::array<std::string_view, GLOBAL_EVENT_COUNT> NAMES = {
    "OnLoadingStarted",
    "OnLoadingProgress",
    "OnLoadingEnded",
    "OnBLEReady",
    "OnDeviceConnectionStateChanged",
    "OnDeviceVersionReceived",
    "OnDeviceBatteryChanged",
    "OnDeviceSignalStrengthChanged",
    "OnSaveGameLoad",
    "OnSaveGameSave",
    "OnSaveGameReset",
    "OnLanguageChanged",
    "OnGameStarting",
    "OnGameStarted",
    "OnGameEnded",
    "OnGamePaused",
    "OnSkyStationCreated",
    "OnReturnToMainMenu",
    "OnNotificationShow",
    "OnNotificationHide",
    "ContestPopupBtnPressed",
    "ResetAllConstellations",
    "ShowReward",
    "OnDeviceLookDown",
    "OnDeviceLookForward",
    "OnLookingForConstellation",
    "OnStopLookingForConstellation",
    "OnScanningConstellation",
    "OnStopScanningConstellation",
    "OnConstellationFoundWithParam",
    "OnConstellationFound",
    "OnConstellationSpawned",
    "OnAllConstellationFound",
    "OnAllConstellationReset",
    "OnCollectionMenuClosed",
    "OnCollectionMenuOpened",
    "OnTimeoutPopUpClose",
    "OnQRCodeTimerFinished",
    "OnQSnowFlakeAnimFinished",
    "OnQRCodeScanned",
    "OnQRCodeGenerated",
    "OnQRCodeScanEffectFinished",
    "OnInvalidPopupClosed",
    "OnTutoPopupClosed",
};

}  // namespace

std::string_view EGlobalEventName(EGlobalEvent aEvent) {
    // The range test keeps a number cast to the enum from reading past the table.
    const int index = static_cast<int>(aEvent);
    return index >= 0 && index < GLOBAL_EVENT_COUNT ? NAMES[index] : std::string_view();
}

std::optional<EGlobalEvent> EGlobalEventFromName(std::string_view aName) {
    // An exact, case-sensitive scan: "OnGamePaused" matches at i = 15 and gives that event,
    // "ongamepaused" gives none.
    for (int i = 0; i < GLOBAL_EVENT_COUNT; ++i)
        if (NAMES[i] == aName) return static_cast<EGlobalEvent>(i);
    return std::nullopt;
}

}  // namespace game

const std::vector<std::string_view>& eng::EnumNames<game::EGlobalEvent>::Get() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<std::string_view> names(game::NAMES.begin(), game::NAMES.end());
    return names;
}
