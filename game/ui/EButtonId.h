/*
 * Gives each button identifier a fixed number and a name as text. The numbers run from 0 to 27
 * without a gap and the names stand in the same order, so a number is also the index of its name:
 * GoToPitStop is 19, and so is the place of its name. A new identifier needs its name at the
 * matching place.
 */
#pragma once
// The identifiers under which smart buttons register.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/FieldsFwd.h"

namespace game {

enum class EButtonId : std::int32_t {
    // Equals EButtonId{}, the default id whose map entry ButtonRegistry keeps when a plain button
    // is unregistered.
    None = 0,
    MenuBarBack = 1,
    MenuBarSkip = 2,
    MenuBarHelp = 3,
    MenuBarPause = 4,
    PopupOk = 5,
    PopupCancel = 6,
    PopupAbandon = 7,
    PopupRestart = 8,
    GenericPrevious = 9,
    GenericNext = 10,
    GenericRetry = 11,
    MainMenuPlay = 12,
    MainMenuGarage = 13,
    BuyItem = 14,
    StartGame = 15,
    GoToInstructions = 16,
    GoToChampionships = 17,
    GoToMiniGames = 18,
    GoToPitStop = 19,
    GoToOpenPlay = 20,
    GoToGarage = 21,
    GoToOptimize = 22,
    GoToCustomize = 23,
    GoToSettings = 24,
    GoToConnection = 25,
    ResetProgression = 26,
    GoToTermsOfUse = 27,
};

}  // namespace game

namespace eng {
template <>
struct EnumNames<game::EButtonId> {
    static const std::vector<std::string_view>& Get() {
        // Built on the first call and kept, so the returned reference stays valid.
        static const std::vector<std::string_view> names{
            "None",         "MenuBarBack",  "MenuBarSkip",      "MenuBarHelp",       "MenuBarPause",   "PopupOk",
            "PopupCancel",  "PopupAbandon", "PopupRestart",     "GenericPrevious",   "GenericNext",    "GenericRetry",
            "MainMenuPlay", "MainMenuGarage", "BuyItem",        "StartGame",         "GoToInstructions", "GoToChampionships",
            "GoToMiniGames", "GoToPitStop", "GoToOpenPlay",     "GoToGarage",        "GoToOptimize",   "GoToCustomize",
            "GoToSettings", "GoToConnection", "ResetProgression", "GoToTermsOfUse"};
        return names;
    }
};
}  // namespace eng
