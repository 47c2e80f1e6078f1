// Station codes read by the camera, through the shipped binary: the payload
// rule decides between the station's hunt and the invalid-code popup.
#include <gtest/gtest.h>

#include <string>

#include "game/camera/Venue.h"
#include "tests/support/CraftedSave.h"
#include "tests/support/HeadlessRun.h"
#ifdef SKYHUNT_TEST_RAW_QR
#include "tests/support/RawQr.h"
#endif

namespace {

using nlohmann::json;

// The station skies the run created, in order.
std::vector<std::string> SkiesOf(const std::vector<json>& aTrace) {
    // Records keep the trace's order, so a second sky would show up as a second entry instead of
    // replacing the first; the tests below compare the whole list for that reason.
    std::vector<std::string> skies;
    for (const json& r : aTrace)
        if (r.value("kind", "") == "event" && r.value("name", "") == "OnSkyStationCreated")
            skies.push_back(r["args"][0].value("station", ""));
    return skies;
}

// Plays each payload in a run of its own and checks it twice: through the script's screen
// expectations, and through the skies in the trace. The second check catches a refused code that
// shows the popup but still creates a sky.
TEST(QrScanScenario, ThePayloadRuleDecidesBetweenTheHuntAndTheInvalidPopup) {
    const std::string venue = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
    struct Case {
        std::string text;
        const char* station;  // null: refused
    };
    // The match is exact: a capital S, a slash before the question mark, an empty or absent query
    // and station42 are all refused. Text after a second question mark does not count, so
    // "?station3?x" still opens station3.
    const Case cases[] = {
        {venue + "?station3", "station3"},
        {venue + "?Station3", nullptr},
        {venue + "/?station3", nullptr},
        {venue + "?station3?x", "station3"},
        {venue + "?", nullptr},
        {venue, nullptr},
        {venue + "?station42", nullptr},
    };
    for (const Case& c : cases) {
        testsupport::HeadlessRun run;
        testsupport::CraftSave(run, testsupport::TutorialDone);  // no first-launch tutorial over the scan
        // A refused code must leave the scan screen up along with the popup, so both are expected.
        const std::string script = "wait 4\nshow DadIvuvQRCode\nwait 1\ncamera qr " + c.text + "\nwait 4\n" +
                                   (c.station ? "expect screen DadIvuvAR\nexpect event OnQRCodeScanned\n"
                                              : "expect screen InvalidQRCodePopUp\nexpect screen DadIvuvQRCode\n");
        EXPECT_EQ(run.Play({}, script), 0) << c.text;
        const auto failed = run.FailedCommands();
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(failed.empty()) << c.text << ": " << failed.front();
        const auto skies = SkiesOf(run.Trace());
        if (c.station) EXPECT_EQ(skies, std::vector<std::string>{c.station}) << c.text;
        else EXPECT_TRUE(skies.empty()) << c.text;
    }
}

// Covers the time between a read code and the hunt: half a second after the first code the help
// button no longer responds, and a second code sent then must change nothing.
TEST(QrScanScenario, FromTheScanButtonThroughTheConfirmationToTheHuntAndBack) {
    testsupport::HeadlessRun run;
    testsupport::CraftSave(run, testsupport::TutorialDone);
    const std::string venue = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
    const std::string script = "wait 4\n"
                               "show DadIvuvQRCode\n"
                               "wait 1\n"
                               "expect screen DadIvuvQRCode\n"
                               "camera qr " + venue + "?station3\n"
                               "wait 0.5\n"
                               "expect event OnQRCodeScanned\n"
                               "expect interactable DadIvuvQRCode/Panel/BtnHelp no\n"
                               "camera qr " + venue + "?station5\n"  // the first code wins
                               "wait 4\n"
                               "expect screen DadIvuvAR\n"
                               "expect screen HUDCollectionMenu\n"
                               "back\n"
                               "wait 2\n"
                               "expect screen MainMenu\n";
    EXPECT_EQ(run.Play({}, script), 0);
    const auto failed = run.FailedCommands();
    EXPECT_TRUE(failed.empty()) << failed.front();
    // Exactly one sky, from the first code: had station5 been taken too, the list would hold
    // another entry or a different one.
    EXPECT_EQ(SkiesOf(run.Trace()), std::vector<std::string>{"station3"});
}

#ifdef SKYHUNT_TEST_RAW_QR
// Pictures of codes held to the camera: a code whose bytes are not UTF-8 is
// not read at all, however its start looks (it opened station 3 when the
// reader's text was cut at the first bad byte); a plain byte code of a
// station is.
TEST(QrScanScenario, ACodeThatIsNotUtf8OpensNoStation) {
    const std::string venue = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
    struct Case {
        std::string bytes;
        const char* station;  // null: nothing read
    };
    // Both payloads start with the same valid station text, so only the bytes after it can explain
    // a different result. The pair c0 af can never occur in valid UTF-8.
    const Case cases[] = {
        {venue + "?station3\xc0\xaf" + "https://elsewhere.example/hunt?station5", nullptr},
        {venue + "?station3", "station3"},
    };
    for (const Case& c : cases) {
        testsupport::HeadlessRun run;
        testsupport::CraftSave(run, testsupport::TutorialDone);
        const std::string picture = testsupport::WriteRawQr(c.bytes, run.Path("code.png"));
        const std::string script = "wait 4\nshow DadIvuvQRCode\nwait 1\ncamera image " + picture + "\nwait 4\n" +
                                   (c.station ? "expect screen DadIvuvAR\n" : "expect screen DadIvuvQRCode\n");
        EXPECT_EQ(run.Play({}, script), 0) << c.bytes;
        const auto failed = run.FailedCommands();
        EXPECT_TRUE(failed.empty()) << c.bytes << ": " << failed.front();
        std::size_t read = 0;
        // The comparison yields a bool, which adds 1 for a "qr" record and 0 for others.
        for (const json& r : run.Trace()) read += r.value("kind", "") == "qr";
        // An unread code and one read but refused both create no sky; the count of reads tells
        // them apart.
        EXPECT_EQ(read, c.station ? 1u : 0u) << c.bytes;
        if (c.station) EXPECT_EQ(SkiesOf(run.Trace()), std::vector<std::string>{c.station});
        else EXPECT_TRUE(SkiesOf(run.Trace()).empty()) << c.bytes;
    }
}
#endif

}  // namespace
