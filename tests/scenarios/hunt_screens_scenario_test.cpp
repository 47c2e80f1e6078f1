// The hunt as a visitor plays it, through the shipped binary: from the main
// menu to the scan screen, station 3's code read by the camera, its hunt, two
// finds with their banners and counters, a look down that opens the collection
// menu, and back to the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/camera/Venue.h"
#include "tests/support/HeadlessRun.h"

namespace {

using nlohmann::json;

// The records of one kind, in order, as "field" values.
std::vector<std::string> Values(const std::vector<json>& aTrace, const char* aKind, const char* aField) {
    std::vector<std::string> out;
    for (const json& r : aTrace)
        if (r.value("kind", "") == aKind && r.contains(aField) && r[aField].is_string()) out.push_back(r[aField].get<std::string>());
    return out;
}

bool Contains(const std::vector<std::string>& aList, const std::string& aValue) {
    return std::find(aList.begin(), aList.end(), aValue) != aList.end();
}

TEST(HuntScreensScenario, FromTheMainMenuToTwoFindsAndBack) {
    testsupport::HeadlessRun run;
    const std::string hud = "HUDCollectionMenu/Panel/";
    const std::string venue = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
    const std::string script =
        "clock 2026-12-20T18:00:00\n"
        "wait 4\n"
        "expect screen MainMenu\n"
        // A first launch: the tutorial, then the contest's first access.
        "tap TutoPopup/Panel/BtnNext\n"
        "wait 0.2\n"
        "tap TutoPopup/Panel/BtnNext\n"
        "wait 0.2\n"
        "tap TutoPopup/Panel/BtnBack\n"
        "wait 1\n"
        "expect screen ContestFirstAccess\n"
        "back\n"
        "wait 1\n"
        "show DadIvuvQRCode\n"  // as the main menu's scan button does
        "wait 1\n"
        "expect screen DadIvuvQRCode\n"
        "camera qr " + venue + "?station3\n"
        "wait 4\n"
        "expect screen DadIvuvAR\n"
        "expect screen HUDCollectionMenu\n"
        "expect text DadIvuvAR/Panel/MessagePanel/MessagingText Levez les yeux et partez à la chasse aux constellations !\n"
        "expect text DadIvuvAR/Panel/ArrowUp/Label Levez les yeux vers le ciel\n"
        "expect text " + hud + "TopBar/CollectionCounter 0/21\n"
        "expect text " + hud + "TopBar/LocalCollectionCounter 0/4\n"
        "aim Hare 0.3\n"
        "wait 2.5\n"
        "expect text " + hud + "TopBar/CollectionCounter 1/21\n"
        "expect text " + hud + "TopBar/LocalCollectionCounter 1/4\n"
        "expect text " + hud + "Notification/NotificationText Vous avez trouvé le Lièvre !\n"
        "wait 3\n"
        "aim Moose 0.3\n"
        "wait 2.5\n"
        "expect text " + hud + "TopBar/CollectionCounter 2/21\n"
        "expect text " + hud + "TopBar/LocalCollectionCounter 2/4\n"
        "expect text " + hud + "Notification/NotificationText Vous avez trouvé l'Orignal !\n"
        "look -60 0 0.3\n"
        "wait 1\n"
        "expect event OnCollectionMenuOpened\n"
        "expect text " + hud + "TopBar/LocalCollectionCounter 0/4\n"
        "look 20 0 0.3\n"
        "wait 1\n"
        "back\n"
        "wait 2\n"
        "expect screen MainMenu\n";
    EXPECT_EQ(run.Play({"--lang", "fr"}, script), 0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();

    const auto trace = run.Trace();
    const auto events = Values(trace, "event", "name");
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnConstellationFound"), 2);
    EXPECT_TRUE(Contains(events, "OnCollectionMenuClosed"));  // looking up again
    EXPECT_TRUE(Contains(events, "OnReturnToMainMenu"));
    EXPECT_TRUE(Contains(events, "OnQRCodeScanned"));
    EXPECT_TRUE(Contains(events, "OnQRCodeScanEffectFinished"));
    const auto sounds = Values(trace, "audio", "event");
    const std::string hudPath = "Managers/ScreenManager/Layers/2 - Hud/HUDCollectionMenu";
    int bannerSounds = 0;
    for (const json& r : trace)
        if (r.value("kind", "") == "audio" && r.value("event", "") == "Play_sfx_collectionMenu_03_notificationPopUp") {
            EXPECT_EQ(r.value("object", ""), hudPath);
            ++bannerSounds;
        }
    EXPECT_EQ(bannerSounds, 2);  // one banner a find: the finds are more than its time apart
    for (const char* sound : {"Play_sfx_map_gen_findingConstellation", "Play_sfx_constellationScreen_gen_transitionIN",
                              "Play_sfx_constellationScreen_gen_transitionOUT", "Play_sfx_collectionMenu_01_btn"})
        EXPECT_TRUE(Contains(sounds, sound)) << sound;

    // The screens in the order the visitor saw them.
    std::vector<std::string> shown;
    for (const json& r : trace)
        if (r.value("kind", "") == "screen" && r.value("op", "") == "show") shown.push_back(r.value("id", ""));
    // Back on the menu: its background, and the contest reminder (fewer finds than needed).
    const std::vector<std::string> tail(shown.end() - 6, shown.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"DadIvuvAR", "HUDCollectionMenu", "TransitionLoading", "MainMenu",
                                              "DefaultBackground", "ContestReminder"}));
}

}  // namespace
