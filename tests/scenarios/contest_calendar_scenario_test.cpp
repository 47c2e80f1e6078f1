// The contest's own calendar and the venue's rule for extra chances, through
// the shipped binary: outside the window the menu and the contest popups stop
// inviting the player (no page, no "Start again") and say that the contest has
// ended or when it opens; inside it they read as authored. A venue may ask for
// finds before an extra chance is offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/save/SaveStore.h"
#include "game/save/UserSave.h"
#include "tests/support/CraftedSave.h"
#include "tests/support/HeadlessRun.h"

namespace {

// A player past the first launch with aFinds animals found: each menu show of a run opens the reminder once.
void Player(testsupport::HeadlessRun& aRun, int aFinds) {
    testsupport::CraftSave(aRun, [aFinds](game::UserSave& aSave) {
        aSave.SetTutoAlreadyShown(true);
        aSave.SetContestFirstAccessShown(true);
        int found = 0;
        for (auto& [id, data] : aSave.GetDictConstellationData())
            if (id != game::UserSave::SANTA_CLAUS && found < aFinds) data->isFound = true, ++found;
    });
}

std::string Failed(const testsupport::HeadlessRun& aRun) {
    std::string out;
    for (const std::string& line : aRun.FailedCommands()) out += line + "\n";
    return out;
}

// The shipped window runs from just after midnight of 30 November to just before midnight of 31 December.
TEST(ContestCalendarScenario, TheMenuAndThePopupsSayWhereTheContestStands) {
    struct Case {
        const char* clock;
        const char* lang;
        const char* says;  // "": inside the window, the authored words
    };
    const Case cases[] = {
        {"2027-01-03T18:00:00", "en", "The contest has ended."},
        {"2027-01-03T18:00:00", "fr", "Le concours est terminé."},
        {"2026-12-31T00:00:01", "en", "The contest has ended."},  // the lock day is already closed
        {"2027-11-20T18:00:00", "en", "The contest opens on 30\u00A0November."},
        {"2027-11-20T18:00:00", "fr", "Le concours ouvre le 30\u00A0novembre."},
        {"2027-11-29T23:59:50", "en", "The contest opens on 30\u00A0November."},  // the script waits 4 s: still the day before
        {"2027-07-15T12:00:00", "en", "The contest opens on 30\u00A0November."},  // nearer the next window than the last
        {"2027-11-30T00:00:00", "en", ""},  // open from just after midnight
        {"2026-12-10T18:00:00", "fr", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clock) + " " + c.lang);
        testsupport::HeadlessRun run;
        Player(run, 3);
        const bool open = *c.says == '\0';
        const std::string yes = open ? "yes" : "no";
        const std::string says = c.says;
        const bool fr = *c.lang == 'f';
        const std::string firstTitle = fr ? "Gagnez avec les étoiles !" : "Win with the stars!";
        const std::string closedTitle = fr ? "Le grand concours" : "The big contest";
        std::string script = std::string("clock ") + c.clock +
                             "\nwait 4\n"
                             "expect screen ContestReminder\n"
                             "expect active ContestReminder/Panel/BtnInfo " + yes + "\n" +
                             (open ? "" : "expect text ContestReminder/Panel/Body " + says + "\n") +
                             "ui dump " + run.Path("reminder.json") + "\n"
                             "back\nwait 1\n"
                             "expect active MainMenu/Panel/Contest/Calendar " + (open ? "no" : "yes") + "\n" +
                             (open ? "" : "expect text MainMenu/Panel/Contest/Calendar " + says + "\n") +
                             "show ContestFirstAccess\nwait 1\n"
                             "expect active ContestFirstAccess/Panel/BtnInfo " + yes + "\n" +
                             (open ? "" : "expect text ContestFirstAccess/Panel/Body " + says + "\n") +
                             "expect text ContestFirstAccess/Panel/Title " + (open ? firstTitle : closedTitle) + "\n" +
                             "back\nwait 1\n"
                             "show IncreaseYourChances\nwait 1\n"
                             "expect active IncreaseYourChances/Panel/BtnYes " + yes + "\n"
                             "expect active IncreaseYourChances/Panel/BtnInfo " + yes + "\n" +
                             (open ? "" : "expect text IncreaseYourChances/Panel/Body " + says + "\n") +
                             "back\nwait 1\n"
                             "show BigContestCompletedPopUp\nwait 1\n"
                             "expect active BigContestCompletedPopUp/Panel/BtnContest " + yes + "\n"
                             "expect active BigContestCompletedPopUp/Panel/BtnRules yes\n"
                             "back\nwait 1\n"
                             "quit\n";
        EXPECT_EQ(run.Play({"--lang", c.lang}, script), 0);
        EXPECT_EQ(Failed(run), "");
        std::ifstream dump(run.Path("reminder.json"));
        ASSERT_TRUE(dump.good());
        const auto screens = nlohmann::json::parse(dump).at("screens");
        const auto objectAt = [&](const std::string& aPath) {
            for (const auto& screen : screens)
                for (const auto& object : screen.at("objects"))
                    if (object.value("path", "") == aPath) return object;
            return nlohmann::json::object();
        };
        const auto bottomOf = [](const nlohmann::json& aObject) {
            return aObject.at("rect")[1].get<float>() + aObject.at("rect")[3].get<float>();
        };
        const float panelBottom = bottomOf(objectAt("ContestReminder/Panel"));
        if (open) {
            // Inside the window the reminder reads as authored (the dump holds the live label), its button in the panel.
            EXPECT_EQ(objectAt("ContestReminder/Panel/Body").value("text", ""),
                      std::string(fr ? "Trouvez toutes les constellations pour participer au grand concours."
                                     : "Find every constellation to enter the big contest."));
            EXPECT_GE(panelBottom, bottomOf(objectAt("ContestReminder/Panel/BtnInfo")));
        } else {
            // Without its button the panel closes up under the count: no empty half.
            EXPECT_LE(panelBottom - bottomOf(objectAt("ContestReminder/Panel/CollectionCountText")), 100);
        }
    }
}

// A venue file copied from the shipped one with extraChanceMinimumFinds set.
std::string ContentWithMinimum(testsupport::HeadlessRun& aRun, const std::string& aValue) {
    const std::filesystem::path content = aRun.Path("content");
    std::filesystem::copy(SKYHUNT_SOURCE_CONTENT, content, std::filesystem::copy_options::recursive);
    std::ifstream in(content / "venue.json");
    nlohmann::json venue = nlohmann::json::parse(in);
    in.close();
    venue["extraChanceMinimumFinds"] = nlohmann::json::parse(aValue);
    std::ofstream(content / "venue.json") << venue.dump(2);
    return content.string();
}

int ChanceCount(const testsupport::HeadlessRun& aRun) {
    game::SaveSettings settings;
    settings.dataDir = aRun.DataDir();
    settings.passKey = testsupport::CRAFTED_SAVE_PASS_KEY;
    game::SaveStore saved(settings);
    EXPECT_EQ(saved.Load(), game::SaveStore::ELoadResult::Loaded);
    return saved.GetUserSave().ContestChance();
}

// Inside the window, with the venue asking for 5 finds: 4 are not enough (the
// popup says how many, offers the page but no "Start again"), 5 are.
TEST(ContestCalendarScenario, AVenueMinimumOfFindsComesBeforeAnExtraChance) {
    const std::string inside = "clock 2026-12-10T18:00:00\nwait 4\nexpect screen ContestReminder\nback\nwait 1\n";
    struct Case {
        int finds;
        const char* lang;
        const char* minimum;
        const char* says;  // "": the authored words, with "Start again"
    };
    const Case cases[] = {
        {4, "en", "5", "Find at least 5 constellations to earn one more entry."},
        {4, "fr", "5", "Trouvez au moins 5 constellations pour gagner une participation de plus."},
        {0, "en", "1", "Find a constellation to earn one more entry."},
        {5, "en", "5", ""},
        {0, "en", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.finds) + " finds, minimum " + c.minimum + ", " + c.lang);
        testsupport::HeadlessRun run;
        Player(run, c.finds);
        const std::string content = ContentWithMinimum(run, c.minimum);
        const bool offered = *c.says == '\0';
        std::string script = inside +
                             "show IncreaseYourChances\nwait 1\n"
                             "expect active IncreaseYourChances/Panel/BtnInfo yes\n"
                             "expect active IncreaseYourChances/Panel/BtnYes " + (offered ? "yes" : "no") + "\n";
        if (offered) {
            script += "tap IncreaseYourChances/Panel/BtnYes\nwait 1\n"
                      "expect text MainMenu/Panel/CollectionPanel/CollectionCount 0/20\n"
                      "expect text MainMenu/Panel/Contest/Chances/TxtChances X2\n";
        } else {
            script += std::string("expect text IncreaseYourChances/Panel/Body ") + c.says + "\nback\nwait 1\n";
        }
        script += "quit\n";
        EXPECT_EQ(run.Play({"--content", content, "--lang", c.lang}, script), 0);
        EXPECT_EQ(Failed(run), "");
        EXPECT_EQ(ChanceCount(run), offered ? 1 : 0);
    }
}

// A bad minimum keeps the game's rule (no finds needed) and says so in one error line.
TEST(ContestCalendarScenario, ABadMinimumKeepsTheDefault) {
    testsupport::HeadlessRun run;
    Player(run, 0);
    const std::string content = ContentWithMinimum(run, "\"five\"");
    EXPECT_EQ(run.Play({"--content", content},
                       "clock 2026-12-10T18:00:00\nwait 4\n"
                       "expect log An extra chance needs no finds: \n"
                       "expect screen ContestReminder\nback\nwait 1\n"
                       "show IncreaseYourChances\nwait 1\nexpect active IncreaseYourChances/Panel/BtnYes yes\nquit\n"),
              0);
    EXPECT_EQ(Failed(run), "");
}

}  // namespace
