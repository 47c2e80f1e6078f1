// The contest as a visitor meets it, through the shipped binary: a first
// launch (the tutorial that cannot be left before its last page, then the
// first access), two scans and finds, then the brief; and a player with the
// whole sky: the completed popup, the contest page with the device's
// identifier, closing it, an extra chance, and the page again with one chance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/camera/Venue.h"
#include "game/save/SaveStore.h"
#include "game/save/UserSave.h"
#include "tests/support/CraftedSave.h"
#include "tests/support/HeadlessRun.h"

namespace {

using nlohmann::json;

// Inside the contest window (30 November to 31 December), before the Christmas days: 20 to find.
const std::string CLOCK = "clock 2026-12-10T18:00:00\n";

std::vector<std::string> Field(const std::vector<json>& aTrace, const char* aKind, const char* aOp, const char* aField) {
    std::vector<std::string> out;
    for (const json& r : aTrace)
        if (r.value("kind", "") == aKind && (!aOp || r.value("op", "") == aOp) && r.contains(aField))
            out.push_back(r[aField].is_string() ? r[aField].get<std::string>() : r[aField].dump());
    return out;
}

std::vector<std::string> Shown(const std::vector<json>& aTrace) { return Field(aTrace, "screen", "show", "id"); }

bool Has(const std::vector<std::string>& aList, const std::string& aValue) {
    return std::find(aList.begin(), aList.end(), aValue) != aList.end();
}

// One scan of station 3 from the menu's scan button, a find, and back.
std::string ScanAndFind(const std::string& aVenue, const std::string& aConstellation) {
    return "tap MainMenu/Panel/BtnDadIvuvQRCode\n"
           "wait 1\n"
           "expect screen DadIvuvQRCode\n"
           "camera qr " + aVenue + "?station3\n"
           "wait 4\n"
           "expect screen DadIvuvAR\n"
           "camera off\n"
           "aim " + aConstellation + " 0.3\n"
           "wait 2.5\n"
           "expect event OnConstellationFound\n"
           "look 20 0 0.3\n"
           "wait 1\n"
           "back\n"
           "wait 2\n"
           "expect screen MainMenu\n";
}

TEST(ContestScenario, AFirstLaunchThroughTwoScansToTheBrief) {
    testsupport::HeadlessRun run;
    run.SetPassKey(testsupport::CRAFTED_SAVE_PASS_KEY);  // to read the save afterwards
    const std::string venue = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
    const std::string script = CLOCK +
                               "wait 4\n"
                               "expect screen MainMenu\n"
                               "expect screen TutoPopup\n"
                               // First-time mode: no way out before the last page.
                               "expect interactable TutoPopup/Panel/BtnBack no\n"
                               "back\n"
                               "wait 0.5\n"
                               "expect screen TutoPopup\n"
                               "tap TutoPopup/Panel/BtnNext\n"
                               "wait 0.2\n"
                               "tap TutoPopup/Panel/BtnNext\n"
                               "wait 0.2\n"
                               "expect interactable TutoPopup/Panel/BtnBack yes\n"
                               "tap TutoPopup/Panel/BtnBack\n"
                               "wait 1\n"
                               "expect screen ContestFirstAccess\n"
                               "back\n"
                               "wait 1\n" +
                               ScanAndFind(venue, "Hare") +
                               // Back with fewer finds than needed: the reminder, once.
                               "expect screen ContestReminder\n"
                               "expect text ContestReminder/Panel/CollectionCountText 1/20\n"
                               "back\n"
                               "wait 1\n" +
                               ScanAndFind(venue, "Moose") +
                               // The second scan of the run: the brief.
                               "expect screen BigContestBriefPopUp\n"
                               "expect active BigContestBriefPopUp/Panel/BtnRules no\n"
                               "expect text MainMenu/Panel/CollectionPanel/CollectionCount 2/20\n"
                               "back\n"
                               "wait 1\n"
                               "quit\n";
    EXPECT_EQ(run.Play({}, script), 0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();

    const auto trace = run.Trace();
    const auto shown = Shown(trace);
    for (const char* screen : {"TutoPopup", "ContestFirstAccess", "ContestReminder", "BigContestBriefPopUp"})
        EXPECT_EQ(std::count(shown.begin(), shown.end(), screen), 1) << screen;
    EXPECT_FALSE(Has(shown, "BigContestCompletedPopUp"));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "DadIvuvAR"), 2);
    EXPECT_TRUE(Field(trace, "web", nullptr, "op").empty());  // no page without a press

    // What the save holds, read back with the game's own reader.
    game::SaveSettings settings;
    settings.dataDir = run.DataDir();
    settings.passKey = testsupport::CRAFTED_SAVE_PASS_KEY;
    game::SaveStore saved(settings);
    ASSERT_EQ(saved.Load(), game::SaveStore::ELoadResult::Loaded);
    const game::UserSave& save = saved.GetUserSave();
    EXPECT_TRUE(save.TutoAlreadyShown());
    EXPECT_TRUE(save.ContestFirstAccessShown());
    EXPECT_TRUE(save.BigContestDescriptionShown());
    EXPECT_FALSE(save.BigContestCompleted());
    EXPECT_EQ(saved.GetConstellationNumberFounded(), 2);
}

TEST(ContestScenario, TheWholeSkyCompletesTheContestAndAResetBuysAChance) {
    testsupport::HeadlessRun run;
    testsupport::CraftSave(run, [](game::UserSave& aSave) {
        aSave.SetTutoAlreadyShown(true);
        aSave.SetContestFirstAccessShown(true);
        aSave.SetBigContestDescriptionShown(true);  // in an earlier run
        int found = 0;
        for (auto& [id, data] : aSave.GetDictConstellationData())
            if (id != game::UserSave::SANTA_CLAUS && found < 20) data->isFound = true, ++found;
    });
    const std::string script = CLOCK +
                               "wait 4\n"
                               "expect screen MainMenu\n"
                               "expect text MainMenu/Panel/CollectionPanel/CollectionCount 20/20\n"
                               "expect screen BigContestCompletedPopUp\n"
                               "expect active MainMenu/Panel/Contest/BtnContest yes\n"
                               "expect active MainMenu/Panel/Contest/Chances/TxtChances no\n"
                               "tap BigContestCompletedPopUp/Panel/BtnContest\n"
                               "wait 1\n"
                               "expect active MainMenu/ContestWebView/Spinner yes\n"
                               "web finish 200\n"
                               "wait 0.2\n"
                               "expect active MainMenu/ContestWebView/Spinner no\n"
                               "expect log CONTEST URL loader dans le webview = \n"
                               "web close\n"
                               "wait 1\n"
                               "expect screen IncreaseYourChances\n"
                               "tap IncreaseYourChances/Panel/BtnYes\n"
                               "wait 1\n"
                               "expect text MainMenu/Panel/CollectionPanel/CollectionCount 0/20\n"
                               "expect text MainMenu/Panel/Contest/Chances/TxtChances X2\n"
                               "expect active MainMenu/Panel/Contest/BtnContest yes\n"
                               // With no finds the contest button opens the reminder, whose info opens the page.
                               "tap MainMenu/Panel/Contest/BtnContest\n"
                               "wait 1\n"
                               "expect screen ContestReminder\n"
                               "expect text ContestReminder/Panel/CollectionCountText 0/20\n"
                               "tap ContestReminder/Panel/BtnInfo\n"
                               "wait 1\n"
                               "web finish 200\n"
                               "web close\n"
                               "wait 1\n"
                               "expect screen IncreaseYourChances\n"
                               "back\n"  // backing out changes nothing
                               "wait 1\n"
                               "expect text MainMenu/Panel/Contest/Chances/TxtChances X2\n"
                               "quit\n";
    EXPECT_EQ(run.Play({}, script), 0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();

    const auto trace = run.Trace();
    // The page's address: the venue's contest page, this install's identifier, the raw chance count.
    std::string id;
    std::ifstream(run.Path("config/skyhunt/device.id")) >> id;
    ASSERT_EQ(id.size(), 32u);
    const std::string page = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).contestUrl + "?UID=" + id;
    EXPECT_EQ(Field(trace, "web", "load", "url"),
              (std::vector<std::string>{page + "&CHANCE=0", page + "&CHANCE=1"}));
    EXPECT_EQ(Field(trace, "web", nullptr, "op"),
              (std::vector<std::string>{"load", "finish", "close", "load", "finish", "close"}));
    const auto shown = Shown(trace);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "BigContestCompletedPopUp"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "IncreaseYourChances"), 2);
    const auto events = Field(trace, "event", nullptr, "name");
    EXPECT_EQ(std::count(events.begin(), events.end(), "ResetAllConstellations"), 1);
    EXPECT_TRUE(Has(events, "OnCollectionMenuOpened"));
    const auto logs = Field(trace, "log", nullptr, "text");
    EXPECT_TRUE(Has(logs, "URL PASSER au webview = " + page + "&CHANCE=0"));
    EXPECT_TRUE(Has(logs, "CONTEST URL loader dans le webview = " + page + "&CHANCE=1"));
}

}  // namespace

namespace {

// The menu of a player well on the way (12 finds, the first step opened, one
// extra chance, the contest completed) and the contest page's cover, pictured
// into the build's screenshots folder for people to look at.
TEST(ContestScenario, TheMenuWithRewardsInEveryStateIsPictured) {
    testsupport::HeadlessRun run;
    testsupport::CraftSave(run, [](game::UserSave& aSave) {
        aSave.SetTutoAlreadyShown(true);
        aSave.SetBigContestDescriptionShown(true);
        aSave.SetBigContestCompleted(true);
        aSave.SetContestChance(1);
        aSave.RewardState(0, 2);
        int found = 0;
        for (auto& [id, data] : aSave.GetDictConstellationData())
            if (id != game::UserSave::SANTA_CLAUS && found < 12) data->isFound = true, ++found;
    });
    const std::string folder = std::string(SKYHUNT_SCREENSHOT_DIR) + "/screens";
    EXPECT_EQ(run.Play({"--screenshot-dir", folder},
                       CLOCK + "wait 4\nexpect screen MainMenu\nexpect text MainMenu/Panel/Contest/Chances/TxtChances X2\n"
                               "screenshot MainMenuRewards.png\n"
                               "tap MainMenu/Panel/Contest/BtnContest\nwait 1\nexpect screen ContestReminder\n"
                               "tap ContestReminder/Panel/BtnInfo\nwait 1\nscreenshot ContestWebView.png\n"
                               "web close\nwait 1\nexpect screen IncreaseYourChances\nquit\n"),
              0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();
}

}  // namespace

namespace {

// A venue file the operator broke: the menu says why, plays on without the
// contest (no brief, no page) and the save is kept.
TEST(ContestScenario, ADamagedVenueFileTurnsTheContestOffAndTheGamePlaysOn) {
    testsupport::HeadlessRun run;
    testsupport::CraftSave(run, [](game::UserSave& aSave) {
        aSave.SetTutoAlreadyShown(true);
        aSave.SetBigContestDescriptionShown(true);
        aSave.SetContestChance(3);
    });
    const std::filesystem::path content = run.Path("content");
    std::filesystem::copy(SKYHUNT_SOURCE_CONTENT, content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "venue.json") << "{\"venueAddress\": \"https://nightsky.example/hunt\", \"contestUrl\": 7";
    EXPECT_EQ(run.Play({"--content", content.string()},
                       CLOCK + "wait 4\nexpect screen MainMenu\nexpect log The contest is off: its settings cannot be read\n"
                               "expect text MainMenu/Panel/Contest/Chances/TxtChances X4\n"
                               "show ContestFirstAccess\nwait 1\ntap ContestFirstAccess/Panel/BtnInfo\nwait 1\n"
                               "expect log there is no contest page address\nquit\n"),
              0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();
    const auto trace = run.Trace();
    EXPECT_TRUE(Field(trace, "web", nullptr, "op").empty());
    EXPECT_FALSE(Has(Shown(trace), "BigContestCompletedPopUp"));
    game::SaveSettings settings;
    settings.dataDir = run.DataDir();
    settings.passKey = testsupport::CRAFTED_SAVE_PASS_KEY;
    game::SaveStore saved(settings);
    ASSERT_EQ(saved.Load(), game::SaveStore::ELoadResult::Loaded);
    EXPECT_EQ(saved.GetUserSave().ContestChance(), 3);
}

}  // namespace
