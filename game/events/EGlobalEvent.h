#pragma once
// The game-wide events of the bus, by number, and the one table of the
// parameter types each event's dispatches pass and its listeners take.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/FieldsFwd.h"

namespace game {

enum class EGlobalEvent : int {
    OnLoadingStarted = 0,
    OnLoadingProgress = 1,
    OnLoadingEnded = 2,
    OnBLEReady = 3,
    OnDeviceConnectionStateChanged = 4,
    OnDeviceVersionReceived = 5,
    OnDeviceBatteryChanged = 6,
    OnDeviceSignalStrengthChanged = 7,
    OnSaveGameLoad = 8,
    OnSaveGameSave = 9,
    OnSaveGameReset = 10,
    OnLanguageChanged = 11,
    OnGameStarting = 12,
    OnGameStarted = 13,
    OnGameEnded = 14,
    OnGamePaused = 15,
    OnSkyStationCreated = 16,
    OnReturnToMainMenu = 17,
    OnNotificationShow = 18,
    OnNotificationHide = 19,
    ContestPopupBtnPressed = 20,
    ResetAllConstellations = 21,
    ShowReward = 22,
    OnDeviceLookDown = 23,
    OnDeviceLookForward = 24,
    OnLookingForConstellation = 25,
    OnStopLookingForConstellation = 26,
    OnScanningConstellation = 27,
    OnStopScanningConstellation = 28,
    OnConstellationFoundWithParam = 29,
    OnConstellationFound = 30,
    OnConstellationSpawned = 31,
    OnAllConstellationFound = 32,
    OnAllConstellationReset = 33,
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

class Constellation;
class SkyStationData;
class UserSave;

// The parameter types of an event: its dispatches pass them, its listeners take them.
template <class... P>
struct EventParams {};

// The table: an event not named here carries nothing.
template <EGlobalEvent E>
struct GlobalEventParams {
    using Type = EventParams<>;
};
template <> struct GlobalEventParams<EGlobalEvent::OnLoadingProgress> { using Type = EventParams<float>; };
template <> struct GlobalEventParams<EGlobalEvent::OnSaveGameLoad> { using Type = EventParams<UserSave*>; };
template <> struct GlobalEventParams<EGlobalEvent::OnSaveGameSave> { using Type = EventParams<UserSave*>; };
template <> struct GlobalEventParams<EGlobalEvent::OnSaveGameReset> { using Type = EventParams<UserSave*>; };
template <> struct GlobalEventParams<EGlobalEvent::OnGamePaused> { using Type = EventParams<bool>; };  // paused
template <> struct GlobalEventParams<EGlobalEvent::OnSkyStationCreated> { using Type = EventParams<const SkyStationData*>; };
template <> struct GlobalEventParams<EGlobalEvent::OnNotificationShow> { using Type = EventParams<bool>; };  // always false
template <> struct GlobalEventParams<EGlobalEvent::OnNotificationHide> { using Type = EventParams<bool>; };  // always true
template <> struct GlobalEventParams<EGlobalEvent::ShowReward> { using Type = EventParams<int>; };  // reward index
// already found before, rare
template <> struct GlobalEventParams<EGlobalEvent::OnConstellationFoundWithParam> { using Type = EventParams<bool, bool>; };
template <> struct GlobalEventParams<EGlobalEvent::OnConstellationSpawned> { using Type = EventParams<Constellation*>; };
template <> struct GlobalEventParams<EGlobalEvent::OnAllConstellationFound> { using Type = EventParams<std::string>; };  // message
template <> struct GlobalEventParams<EGlobalEvent::OnAllConstellationReset> { using Type = EventParams<std::string>; };  // message

namespace detail {
// Whether an argument of type A passes as parameter type P: the same type, a
// text for a string, a pointer that converts.
template <class P, class A>
constexpr bool ARG_FITS = std::is_same_v<std::remove_cvref_t<A>, P> ||
                          (std::is_same_v<P, std::string> && std::is_convertible_v<A, std::string>) ||
                          (std::is_pointer_v<P> && std::is_convertible_v<A, P>);

template <class Params, class... A>
struct ArgsFit : std::false_type {};
template <class... P, class... A>
    requires(sizeof...(P) == sizeof...(A))
struct ArgsFit<EventParams<P...>, A...> : std::bool_constant<(ARG_FITS<P, A> && ...)> {};

template <class Params, class... Q>
struct ParamsAre : std::false_type {};
template <class... P, class... Q>
    requires(sizeof...(P) == sizeof...(Q))
struct ParamsAre<EventParams<P...>, Q...> : std::bool_constant<(std::is_same_v<P, std::remove_cvref_t<Q>> && ...)> {};
}  // namespace detail

// Arguments of types A fit event E's parameters.
template <EGlobalEvent E, class... A>
constexpr bool EVENT_ARGS_FIT = detail::ArgsFit<typename GlobalEventParams<E>::Type, A...>::value;
// A listener with parameters Q (references and const values read as their type) fits event E.
template <EGlobalEvent E, class... Q>
constexpr bool EVENT_LISTENER_FITS = detail::ParamsAre<typename GlobalEventParams<E>::Type, Q...>::value;

// "OnLoadingStarted"; "" for a value outside the enumeration.
std::string_view EGlobalEventName(EGlobalEvent aEvent);
std::optional<EGlobalEvent> EGlobalEventFromName(std::string_view aName);

}  // namespace game

// Content and scripts name events by their names.
template <>
struct eng::EnumNames<game::EGlobalEvent> {
    static const std::vector<std::string_view>& Get();
};
