#pragma once
// The game-wide events of the bus, by number. The comment of each gives the
// arguments its dispatchers pass and its listeners take (none when absent).
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"

namespace game {

enum class EGlobalEvent : int {
    OnLoadingStarted = 0,
    OnLoadingProgress = 1,  // float progress
    OnLoadingEnded = 2,
    OnBLEReady = 3,
    OnDeviceConnectionStateChanged = 4,
    OnDeviceVersionReceived = 5,
    OnDeviceBatteryChanged = 6,
    OnDeviceSignalStrengthChanged = 7,
    OnSaveGameLoad = 8,  // UserSave*
    OnSaveGameSave = 9,  // UserSave*
    OnSaveGameReset = 10,  // UserSave*
    OnLanguageChanged = 11,
    OnGameStarting = 12,
    OnGameStarted = 13,
    OnGameEnded = 14,
    OnGamePaused = 15,  // bool paused
    OnSkyStationCreated = 16,  // const SkyStationData*
    OnReturnToMainMenu = 17,
    OnNotificationShow = 18,  // bool (always false)
    OnNotificationHide = 19,  // bool (always true)
    ContestPopupBtnPressed = 20,
    ResetAllConstellations = 21,
    ShowReward = 22,  // int reward index
    OnDeviceLookDown = 23,
    OnDeviceLookForward = 24,
    OnLookingForConstellation = 25,
    OnStopLookingForConstellation = 26,
    OnScanningConstellation = 27,
    OnStopScanningConstellation = 28,
    OnConstellationFoundWithParam = 29,  // bool already found before, bool rare
    OnConstellationFound = 30,
    OnConstellationSpawned = 31,  // Constellation*
    OnAllConstellationFound = 32,  // std::string message
    OnAllConstellationReset = 33,  // std::string message
    OnCollectionMenuClosed = 34,
    OnCollectionMenuOpened = 35,
    OnTimeoutPopUpClose = 36,
    OnQRCodeTimerFinished = 37,
    OnQSnowFlakeAnimFinished = 38,
    OnQRCodeScanned = 39,
    OnQRCodeGenerated = 40,
    OnQRCodeScanEffectFinished = 41,
    OnInvalidPopupClosed = 42,
    OnTutoPopupClosed = 43,
};

constexpr int GLOBAL_EVENT_COUNT = 44;

// "OnLoadingStarted"; "" for a value outside the enumeration.
std::string_view EGlobalEventName(EGlobalEvent aEvent);
std::optional<EGlobalEvent> EGlobalEventFromName(std::string_view aName);

}  // namespace game

// Content and scripts name events by their names.
template <>
struct eng::EnumNames<game::EGlobalEvent> {
    static const std::vector<std::string_view>& Get();
};
