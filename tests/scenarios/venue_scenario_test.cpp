// The venue file as an operator writes it, through the shipped binary: station
// codes need only the venue address, so a missing or bad contest value turns
// off the contest alone (with one line naming it) while `codes`, `decode` and
// the scan screen go on working.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/save/UserSave.h"
#include "tests/support/CraftedSave.h"
#include "tests/support/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* VENUE = "https://nightsky.example/hunt";

// Inside the contest window of the shipped file.
const std::string CLOCK = "clock 2026-12-10T18:00:00\n";

// The shipped content with aVenue as its venue file, in the run's folder.
std::string ContentWithVenue(const testsupport::HeadlessRun& aRun, const json& aVenue) {
    const fs::path content = aRun.Path("content");
    fs::copy(SKYHUNT_SOURCE_CONTENT, content, fs::copy_options::recursive);
    std::ofstream(content / "venue.json") << aVenue.dump(2);
    return content.string();
}

json ShippedVenue() {
    std::ifstream in(fs::path(SKYHUNT_SOURCE_CONTENT) / "venue.json");
    return json::parse(in);
}

std::vector<std::string> Logs(const std::vector<json>& aTrace, const std::string& aPart) {
    std::vector<std::string> lines;
    for (const json& r : aTrace)
        if (r.value("kind", "") == "log" && r.value("text", "").find(aPart) != std::string::npos)
            lines.push_back(r["text"]);
    return lines;
}

bool Shown(const std::vector<json>& aTrace, const std::string& aScreen) {
    for (const json& r : aTrace)
        if (r.value("kind", "") == "screen" && r.value("op", "") == "show" && r.value("id", "") == aScreen) return true;
    return false;
}

// A player who completed the contest: its button shows on the menu while the contest runs.
void ContestCompleted(game::UserSave& aSave) {
    aSave.SetTutoAlreadyShown(true);
    aSave.SetBigContestDescriptionShown(true);
    aSave.SetBigContestCompleted(true);
}

// The contest button in the menu's `ui dump` of aFile.
bool ContestButtonActive(const std::string& aFile) {
    std::ifstream in(aFile);
    const json dump = json::parse(in);
    for (const json& screen : dump["screens"])
        for (const json& object : screen["objects"])
            if (object["path"] == "MainMenu/Panel/Contest/BtnContest") return object["active"];
    ADD_FAILURE() << "no contest button in " << aFile;
    return false;
}

// The menu pictured in aRun's menu.json, then station 3's printed code before
// the scan screen's camera opens its sky.
std::string Scan(const testsupport::HeadlessRun& aRun) {
    return CLOCK + "wait 4\nexpect screen MainMenu\nui dump " + aRun.Path("menu.json") +
           "\nshow DadIvuvQRCode\nwait 1\ncamera qr " + VENUE +
           "?station3\nwait 4\nexpect event OnQRCodeScanned\nexpect screen DadIvuvAR\nquit\n";
}

// The README's venue file, the address alone: the nine codes are made and read
// back, and the game scans them; only the contest is off.
TEST(VenueScenario, TheAddressAloneMakesTheCodesAndTheirScansWork) {
    testsupport::HeadlessRun run;
    testsupport::CraftSave(run, ContestCompleted);
    const std::string content = ContentWithVenue(run, {{"venueAddress", VENUE}});

    const auto codes = run.Sandbox().Run({"codes", "--out", run.Path("codes"), "--format", "png", "--content", content});
    ASSERT_EQ(codes.exit, 0) << codes.err;
    EXPECT_EQ(codes.err, "");
    const auto decoded = run.Sandbox().Run({"decode", run.Path("codes/station3.png"), "--content", content});
    ASSERT_EQ(decoded.exit, 0) << decoded.err;
    const json line = json::parse(decoded.out);
    EXPECT_EQ(line["valid"], true);
    EXPECT_EQ(line["station"], "station3");

    EXPECT_EQ(run.Play({"--content", content}, Scan(run)), 0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();
    const auto trace = run.Trace();
    EXPECT_TRUE(Logs(trace, "Station codes cannot be checked").empty());
    const auto off = Logs(trace, "The contest is off: ");
    ASSERT_EQ(off.size(), 1u);
    EXPECT_NE(off[0].find("venue.json: sets no contest"), std::string::npos) << off[0];
    EXPECT_FALSE(ContestButtonActive(run.Path("menu.json")));
    EXPECT_FALSE(Shown(trace, "InvalidQRCodePopUp"));
}

// One value changed in the shipped file: the scan works in every case; the
// contest runs or is off with one line naming the value.
TEST(VenueScenario, AMissingOrBadSettingTurnsOffOnlyWhatNeedsIt) {
    struct Case {
        const char* key;
        json value;  // null: the key removed
        const char* contestOff;  // the line's words, or null: the contest runs
    };
    const std::vector<Case> cases = {
        {"snowflakeCooldownSeconds", nullptr, nullptr},  // its default
        {"constellationFoundNeeded", "twenty", "\"constellationFoundNeeded\" must be a whole number from 1 to 21"},
        {"contestUrl", "http://nightsky.example/contest", "\"contestUrl\" must be an https:// address"},
        {"contestUrl", "https://nightsky.example/contest?UID=1", "\"contestUrl\" must not hold a \"UID=\" value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        testsupport::HeadlessRun run;
        testsupport::CraftSave(run, ContestCompleted);
        json venue = ShippedVenue();
        if (c.value.is_null()) venue.erase(c.key);
        else venue[c.key] = c.value;
        const std::string content = ContentWithVenue(run, venue);
        EXPECT_EQ(run.Play({"--content", content}, Scan(run)), 0);
        const auto failed = run.FailedCommands();
        EXPECT_TRUE(failed.empty()) << failed.front();
        const auto trace = run.Trace();
        const auto off = Logs(trace, "The contest is off");
        EXPECT_TRUE(Logs(trace, "snowflake cooldown").empty());
        EXPECT_EQ(ContestButtonActive(run.Path("menu.json")), c.contestOff == nullptr);
        if (!c.contestOff) {
            EXPECT_TRUE(off.empty()) << off.front();
            continue;
        }
        ASSERT_EQ(off.size(), 1u);
        EXPECT_NE(off[0].find(c.contestOff), std::string::npos) << off[0];
    }
}

// The venue's own reward thresholds are the counts the locked steps show; a
// step reached at 0 finds waits for its tap from the first visit, and says so.
TEST(VenueScenario, TheRewardStepsShowTheVenuesThresholds) {
    testsupport::HeadlessRun run;
    testsupport::CraftSave(run, ContestCompleted);
    json venue = ShippedVenue();
    venue["rewardThresholds"] = {0, 3, 6, 9, 21};
    const std::string content = ContentWithVenue(run, venue);
    const std::string steps = "MainMenu/Panel/Rewards/";
    const std::string script = CLOCK + "wait 4\nexpect screen MainMenu\n"
        "expect active " + steps + "Reward1/Unlock/TapBadge yes\n"
        "expect text " + steps + "Reward1/Unlock/TapBadge/Label Tap!\n"
        "expect text " + steps + "Reward2/Lock/Count/Label 3\n"
        "expect text " + steps + "Reward4/Lock/Count/Label 9\n"
        "expect text " + steps + "Reward5/Lock/Count/Label 21\n"
        "expect text MainMenu/Panel/RewardText A reward step is waiting: tap it to open it.\n"
        "tap " + steps + "Reward1/Unlock\nwait 0.5\n"
        "expect active " + steps + "Reward1/Open yes\n"
        "expect text MainMenu/Panel/RewardText Well done! Your first constellations are in your collection.\n"
        "quit\n";
    EXPECT_EQ(run.Play({"--content", content}, script), 0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();
}

}  // namespace
