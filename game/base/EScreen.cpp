/*
 * Holds the text names of three enumerations and converts screens and layers to their names, and
 * names back to screens. Each table is indexed by the numeric value, so its order must match the
 * declaration in the header. The names are string literals, so the returned views stay valid for
 * the whole run.
 */
#include "game/base/EScreen.h"

namespace eng {

const std::vector<std::string_view>& EnumNames<game::EScreen>::Get() {
    static const std::vector<std::string_view> names{
        "DefaultBackground",      "MainMenu",           "TitleLoading",         "DadIvuvQRCode",
        "DadIvuvAR",              "HUDCollectionMenu",  "GenerateQRCode",       "QRCodeTimeoutPopUp",
        "QuitPopUp",              "InvalidQRCodePopUp", "TutoPopup",            "TransitionLoading",
        "SmallContestBriefPopUp", "BigContestBriefPopUp", "BigContestCompletedPopUp", "BigContestRulesPopUp",
        "IncreaseYourChances",    "ContestFirstAccess", "ContestReminder",
        "SettingsPopUp"};
    return names;
}

const std::vector<std::string_view>& EnumNames<game::EScreenLayers>::Get() {
    static const std::vector<std::string_view> names{"Background", "Foreground", "Hud", "Loading", "Popup", "Debug"};
    return names;
}

const std::vector<std::string_view>& EnumNames<game::EScreenHistory>::Get() {
    static const std::vector<std::string_view> names{"None", "Register", "Clear", "ClearAndRegister"};
    return names;
}

}  // namespace eng

namespace game {

std::string_view ScreenName(EScreen aScreen) {
    // Last is 20 and the table's indices run from 0 to 19, so without the check it would read past
    // the end.
    return IsScreen(aScreen) ? eng::EnumNames<EScreen>::Get()[static_cast<std::size_t>(aScreen)] : std::string_view();
}

std::optional<EScreen> ScreenFromName(std::string_view aName) {
    // Names match exactly, case included: "HUDCollectionMenu" gives value 5, while "Last" is not
    // in the table and gives nullopt.
    for (int i = 0; i < SCREEN_COUNT; ++i)
        if (eng::EnumNames<EScreen>::Get()[static_cast<std::size_t>(i)] == aName) return static_cast<EScreen>(i);
    return std::nullopt;
}

std::string_view ScreenLayerName(EScreenLayers aLayer) {
    return IsScreenLayer(aLayer) ? eng::EnumNames<EScreenLayers>::Get()[static_cast<std::size_t>(aLayer)]
                                 : std::string_view();
}

}  // namespace game
