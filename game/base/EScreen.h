#pragma once
// The screens of the game, the layers they stand on and how a shown screen
// affects the back history.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/FieldsFwd.h"

namespace game {

enum class EScreen {
    DefaultBackground = 0,
    MainMenu = 1,
    TitleLoading = 2,
    DadIvuvQRCode = 3,
    DadIvuvAR = 4,
    HUDCollectionMenu = 5,
    GenerateQRCode = 6,
    QRCodeTimeoutPopUp = 7,
    QuitPopUp = 8,
    InvalidQRCodePopUp = 9,
    TutoPopup = 10,
    TransitionLoading = 11,
    SmallContestBriefPopUp = 12,
    BigContestBriefPopUp = 13,
    BigContestCompletedPopUp = 14,
    BigContestRulesPopUp = 15,
    IncreaseYourChances = 16,
    ContestFirstAccess = 17,
    ContestReminder = 18,
    SettingsPopUp = 19,
    Last = 20,  // the count of screens; not a screen
};

// Bottom to top: a higher value draws above a lower one.
enum class EScreenLayers { Background = 0, Foreground = 1, Hud = 2, Loading = 3, Popup = 4, Debug = 5 };
constexpr int SCREEN_LAYER_COUNT = 6;

enum class EScreenHistory { None = 0, Register = 1, Clear = 2, ClearAndRegister = 3 };

constexpr int SCREEN_COUNT = static_cast<int>(EScreen::Last);
constexpr bool IsScreen(EScreen aScreen) {
    return static_cast<int>(aScreen) >= 0 && static_cast<int>(aScreen) < SCREEN_COUNT;
}
constexpr bool IsScreenLayer(EScreenLayers aLayer) {
    return static_cast<int>(aLayer) >= 0 && static_cast<int>(aLayer) < SCREEN_LAYER_COUNT;
}

// "MainMenu"; "" for a value outside the enumeration (Last included).
std::string_view ScreenName(EScreen aScreen);
std::optional<EScreen> ScreenFromName(std::string_view aName);
// "Background" ... "Debug"; "" outside the enumeration.
std::string_view ScreenLayerName(EScreenLayers aLayer);

}  // namespace game

namespace eng {
// The screens' names; Last is a count, not a screen, so it has none.
template <>
struct EnumNames<game::EScreen> {
    static const std::vector<std::string_view>& Get();
};
template <>
struct EnumNames<game::EScreenLayers> {
    static const std::vector<std::string_view>& Get();
};
template <>
struct EnumNames<game::EScreenHistory> {
    static const std::vector<std::string_view>& Get();
};
}  // namespace eng
