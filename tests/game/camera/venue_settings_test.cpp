/*
 * Checks how the venue's JSON settings are read, which values are refused and what a refusal
 * costs. Most tests start from the complete settings of GoodVenue, change one value, send the text
 * through ParseVenue and look at the resulting Venue. A bad venue address makes the parse throw,
 * while other bad values leave a usable Venue with a problem text and the dependent feature off or
 * at its default. The contest's problems are collected in a list, and the other settings have one
 * problem string each.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/camera/Venue.h"
#include "tests/support/FaultyFileSystem.h"

namespace {

// The optional settings differ from their defaults, so a test can tell a value that was read from
// one that fell back: 90.5 seconds against 3600, 21 finds against 0, guidance off against on.
// Several values sit on a limit, such as the thresholds 0 and 21 and the 29th of February.
nlohmann::json GoodVenue() {
    return nlohmann::json::parse(R"({
        "venueAddress": "https://nightsky.example/hunt",
        "contestUrl": "https://nightsky.example/contest?event=winter",
        "bigContest": {"unlock": {"month": 2, "day": 29}, "lock": {"month": 12, "day": 31}},
        "constellationFoundNeeded": 12,
        "noContest": false,
        "rewardThresholds": [0, 5, 10, 15, 21],
        "snowflakeCooldownSeconds": 90.5,
        "extraChanceMinimumFinds": 21,
        "guidance": false
    })");
}

// Goes through text, so the parser itself is tested as well. The second argument is the name that
// problem texts start with.
game::Venue Parse(const nlohmann::json& aJson) { return game::ParseVenue(aJson.dump(), "content/venue.json"); }

TEST(VenueSettings, TheShippedFileAndAFullOneReadAsWritten) {
    const game::Venue shipped = game::LoadVenue(SKYHUNT_SOURCE_CONTENT);
    EXPECT_EQ(shipped.contestUrl, "https://nightsky.example/contest");
    EXPECT_EQ(shipped.constellationFoundNeeded, 20);
    EXPECT_TRUE(shipped.ContestRuns());
    EXPECT_TRUE(shipped.contestProblems.empty());

    testing_support::TempDir dir;
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before LoadVenue opens it. A named stream would have to be closed first.
    std::ofstream(dir / "venue.json") << GoodVenue().dump();
    const game::Venue venue = game::LoadVenue(dir.Path());
    EXPECT_EQ(venue.contestUrl, "https://nightsky.example/contest?event=winter");
    EXPECT_EQ(venue.bigContestUnlock.month, 2);
    // The dates carry no year, so the 29th of February has to be accepted.
    EXPECT_EQ(venue.bigContestUnlock.day, 29);
    EXPECT_EQ(venue.bigContestLock.month, 12);
    EXPECT_EQ(venue.bigContestLock.day, 31);
    EXPECT_EQ(venue.constellationFoundNeeded, 12);
    EXPECT_TRUE(venue.ContestRuns());
    EXPECT_EQ(venue.rewardThresholds, (std::array<int, 5>{0, 5, 10, 15, 21}));
    EXPECT_FLOAT_EQ(venue.snowflakeCooldownSeconds, 90.5f);
    EXPECT_EQ(venue.extraChanceMinimumFinds, 21);
    // The shipped settings stand at the defaults here and the full ones do not, so the pairs of
    // checks show that both values are really read.
    EXPECT_EQ(shipped.extraChanceMinimumFinds, 0);
    EXPECT_FALSE(venue.guidance);
    EXPECT_TRUE(shipped.guidance);
    EXPECT_TRUE(venue.contestProblems.empty());
    EXPECT_TRUE(venue.rewardThresholdsProblem.empty());
    EXPECT_TRUE(venue.snowflakeCooldownProblem.empty());
}

// Each bad value is named once and turns off only what needs it: the address
// (and so the station codes) is always kept.
TEST(VenueSettings, AMissingOrBadValueIsNamedAndTurnsOffOnlyWhatNeedsIt) {
    // Names the group of settings that a bad value affects. The checks after the parse expect that
    // group to change and the others to stay as GoodVenue has them.
    enum Where { CONTEST, REWARDS, COOLDOWN, EXTRA_CHANCE, GUIDANCE };
    struct Case {
        const char* pointer;  // the value changed ("" removes the key named in remove)
        nlohmann::json value;
        const char* remove;
        Where where;
        // Only a part of the expected message, so a row can quote as much of it as matters.
        const char* problem;
    };
    // A row either replaces the value at a JSON pointer or removes a top-level key; rows that
    // remove carry a null value that is not used. Braced pairs that begin with a string, such as
    // month and day, become a JSON object, and plain numbers become an array. The rows lie just
    // outside the limits: 0 and 22 for a count from 1 to 21, day 31 in April, month 13, and
    // fractions or strings where whole numbers belong.
    const std::vector<Case> cases = {
        {"", nullptr, "contestUrl", CONTEST, "\"contestUrl\" is missing"},
        {"/contestUrl", 7, "", CONTEST, "\"contestUrl\" must be a web address"},
        {"/contestUrl", "ftp://nightsky.example/c", "", CONTEST, "\"contestUrl\" must be an https:// address"},
        {"", nullptr, "bigContest", CONTEST, "\"bigContest\" is missing"},
        {"/bigContest", "winter", "", CONTEST, "\"bigContest\" must be an object"},
        {"/bigContest/unlock", {{"month", 2}, {"day", 30}}, "", CONTEST, "\"unlock\" is no day of the year (month 2, day 30)"},
        {"/bigContest/lock", {{"month", 4}, {"day", 31}}, "", CONTEST, "\"lock\" is no day of the year"},
        {"/bigContest/lock", {{"month", 13}, {"day", 1}}, "", CONTEST, "\"lock\" is no day of the year"},
        {"/bigContest/lock", {{"month", 12}, {"day", 0}}, "", CONTEST, "\"lock\" is no day of the year"},
        {"/bigContest/lock", {{"month", "12"}, {"day", 1}}, "", CONTEST, "\"lock\" must be a day of the year"},
        {"/bigContest/unlock", {{"month", 12}}, "", CONTEST, "\"unlock\" must be a day of the year"},
        {"/bigContest", {{"unlock", {{"month", 12}, {"day", 1}}}}, "", CONTEST, "\"lock\" is missing"},
        {"/constellationFoundNeeded", 0, "", CONTEST, "\"constellationFoundNeeded\" must be a whole number from 1 to 21"},
        {"/constellationFoundNeeded", 22, "", CONTEST, "\"constellationFoundNeeded\" must be"},
        {"/constellationFoundNeeded", 20.5, "", CONTEST, "\"constellationFoundNeeded\" must be"},
        {"", nullptr, "constellationFoundNeeded", CONTEST, "\"constellationFoundNeeded\" is missing"},
        {"", nullptr, "noContest", CONTEST, "\"noContest\" is missing"},
        {"/noContest", "no", "", CONTEST, "\"noContest\" must be true or false"},
        {"/rewardThresholds", {1, 2, 3, 4}, "", REWARDS, "\"rewardThresholds\" must be a list of 5"},
        {"/rewardThresholds", {1, 2, 3, 4, 22}, "", REWARDS, "step 5 must be a find count from 0 to 21"},
        {"/rewardThresholds", {1, -2, 3, 4, 5}, "", REWARDS, "step 2 must be"},
        {"/snowflakeCooldownSeconds", 0, "", COOLDOWN, "\"snowflakeCooldownSeconds\" must be a number of seconds above 0"},
        {"/snowflakeCooldownSeconds", "1h", "", COOLDOWN, "\"snowflakeCooldownSeconds\" must be"},
        {"/snowflakeCooldownSeconds", 1e12, "", COOLDOWN, "\"snowflakeCooldownSeconds\" must be"},
        {"/extraChanceMinimumFinds", 22, "", EXTRA_CHANCE, "\"extraChanceMinimumFinds\" must be a find count from 0 to 21"},
        {"/extraChanceMinimumFinds", -1, "", EXTRA_CHANCE, "\"extraChanceMinimumFinds\" must be"},
        {"/extraChanceMinimumFinds", "5", "", EXTRA_CHANCE, "\"extraChanceMinimumFinds\" must be"},
        {"/extraChanceMinimumFinds", 2.5, "", EXTRA_CHANCE, "\"extraChanceMinimumFinds\" must be"},
        {"/guidance", "off", "", GUIDANCE, "\"guidance\" must be true or false"},
    };
    for (const Case& c : cases) {
        // Starts again from the good settings, so a change made for one row does not carry over to
        // the next.
        nlohmann::json json = GoodVenue();
        if (*c.remove) json.erase(c.remove);
        if (*c.pointer) json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        SCOPED_TRACE(json.dump());
        const game::Venue venue = Parse(json);
        EXPECT_EQ(venue.address, "https://nightsky.example/hunt");
        // Brings both kinds of problem to one shape. For the single strings the size is 1 even
        // when the string is empty, so there it is the search for the problem text that shows a
        // problem was reported.
        const std::vector<std::string> problems =
            c.where == CONTEST   ? venue.contestProblems
            : c.where == REWARDS  ? std::vector<std::string>{venue.rewardThresholdsProblem}
            : c.where == COOLDOWN ? std::vector<std::string>{venue.snowflakeCooldownProblem}
            : c.where == EXTRA_CHANCE ? std::vector<std::string>{venue.extraChanceMinimumFindsProblem}
                                  : std::vector<std::string>{venue.guidanceProblem};
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        // rfind with position 0 can match only at the start, so this tests that the text begins
        // with the file's name.
        EXPECT_EQ(problems[0].rfind("content/venue.json: ", 0), 0u) << problems[0];
        EXPECT_EQ(venue.ContestRuns(), c.where != CONTEST);
        EXPECT_EQ(venue.rewardThresholds.has_value(), c.where != REWARDS);
        // A refused cooldown falls back to 3600 seconds and does not switch anything off, while
        // refused thresholds leave no value at all.
        EXPECT_FLOAT_EQ(venue.snowflakeCooldownSeconds, c.where == COOLDOWN ? 3600.0f : 90.5f);
        EXPECT_EQ(venue.extraChanceMinimumFinds, c.where == EXTRA_CHANCE ? 0 : 21);
        // GoodVenue turns guidance off, so it is on here only when its own value was refused.
        EXPECT_EQ(venue.guidance, c.where == GUIDANCE);  // a bad value keeps guidance on
    }
}

TEST(VenueSettings, TheAddressAloneIsAVenueWithoutAContestAndWithTheDefaults) {
    const game::Venue bare = Parse({{"venueAddress", "https://nightsky.example/hunt"}});
    EXPECT_EQ(bare.address, "https://nightsky.example/hunt");
    EXPECT_FALSE(bare.ContestRuns());
    ASSERT_EQ(bare.contestProblems.size(), 1u);  // one line, not one for each missing key
    EXPECT_NE(bare.contestProblems[0].find("sets no contest"), std::string::npos) << bare.contestProblems[0];
    // Absent thresholds leave the optional empty and, unlike bad ones, report no problem.
    EXPECT_FALSE(bare.rewardThresholds);
    EXPECT_FLOAT_EQ(bare.snowflakeCooldownSeconds, game::DEFAULT_SNOWFLAKE_COOLDOWN_SECONDS);
    EXPECT_TRUE(bare.guidance);
    EXPECT_TRUE(bare.rewardThresholdsProblem.empty());
    EXPECT_TRUE(bare.snowflakeCooldownProblem.empty());

    // An operator who turns the contest off need not fill in its values.
    const game::Venue off = Parse({{"venueAddress", "https://nightsky.example/hunt"}, {"noContest", true}});
    EXPECT_FALSE(off.ContestRuns());
    // With noContest set to true the missing contest values are not reported. The bare venue
    // above, which does not say so, gets its one line.
    EXPECT_TRUE(off.contestProblems.empty());

    // Leaving the cooldown out is allowed: the default is used without a problem text, and the
    // contest still runs.
    nlohmann::json noCooldown = GoodVenue();
    noCooldown.erase("snowflakeCooldownSeconds");
    const game::Venue venue = Parse(noCooldown);
    EXPECT_TRUE(venue.ContestRuns());
    EXPECT_FLOAT_EQ(venue.snowflakeCooldownSeconds, 3600.0f);
    EXPECT_TRUE(venue.snowflakeCooldownProblem.empty());
}

// Both addresses are well-formed https:// addresses; the contest page's does not
// set the values the game adds to it.
TEST(VenueSettings, BothAddressesAreCheckedWhenTheFileIsRead) {
    struct Case {
        // A std::string and not a plain pointer, because one address holds a zero byte that would
        // end a C string early.
        std::string address;
        const char* problem;  // null: accepted
    };
    const std::vector<Case> common = {
        {"https://nightsky.example/p", nullptr},
        {"https://nightsky.example:8443/p", nullptr},
        {"https://nightsky.example", nullptr},
        {"https://192.0.2.7/p", nullptr},
        {"https://[2001:db8::1]:443/p", nullptr},
        {"https://nightsky.example/caf%C3%A9", nullptr},
        {"http://nightsky.example/p", "must be an https:// address: over http://"},
        {"HTTPS://nightsky.example/p", "must be an https:// address"},
        {"nightsky.example/p", "must be an https:// address"},
        {"javascript:alert(1)", "must be an https:// address"},
        {"https://nightsky.example/p\n", "it holds \\x0A at byte 27"},
        {"https://nightsky.example/p\r\nX: y", "it holds \\x0D"},
        {std::string("https://nightsky.example/p\0", 27), "it holds \\x00"},
        {"https://nightsky.example/p\x7F", "it holds \\x7F"},
        {"https://nightsky.example/a b", "it holds \\x20"},
        {"https://nightsky.example/caf\xC3\xA9", "it holds \\xC3"},
        {"https://nightsky.example/\"x\"", "it holds \"\"\""},
        {"https://nightsky.example/p%2", "it holds \"%\""},
        {"https://nightsky.example/p#top", "must not hold a \"#\""},
        {"https:///p", "must name a host"},
        {"https://", "must name a host"},
        {"https://evil.example@nightsky.example/p", "must name a host"},
        {"https://nightsky.example:/p", "must name a host"},
        {"https://nightsky.example:44300000/p", "must name a host"},
        {"https://.example/p", "must name a host"},
    };
    for (const Case& c : common) {
        for (const char* key : {"venueAddress", "contestUrl"}) {
            nlohmann::json json = GoodVenue();
            // An address added to the table must be valid UTF-8, as the é is, because dump()
            // throws on anything else before the parser sees it.
            json[key] = c.address;
            SCOPED_TRACE(std::string(key) + " " + json[key].dump());
            // The two keys fail differently: without a venue address there is no Venue at all,
            // while a bad contest address only stops the contest.
            if (std::string(key) == "venueAddress") {
                if (!c.problem) {
                    EXPECT_EQ(Parse(json).address, c.address);
                    continue;
                }
                try {
                    (void)Parse(json);
                    // ADD_FAILURE does not return, so the remaining addresses are still tried
                    // after one was wrongly accepted.
                    ADD_FAILURE() << "accepted";
                } catch (const std::runtime_error& e) {
                    EXPECT_NE(std::string(e.what()).find("\"venueAddress\""), std::string::npos) << e.what();
                    EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
                }
            } else {
                const game::Venue venue = Parse(json);
                EXPECT_EQ(venue.ContestRuns(), !c.problem);
                if (!c.problem) {
                    EXPECT_EQ(venue.contestUrl, c.address);
                    continue;
                }
                // A refused address is not kept, so no later code can open it by mistake.
                EXPECT_EQ(venue.contestUrl, "");
                ASSERT_EQ(venue.contestProblems.size(), 1u);
                EXPECT_NE(venue.contestProblems[0].find("\"contestUrl\""), std::string::npos) << venue.contestProblems[0];
                EXPECT_NE(venue.contestProblems[0].find(c.problem), std::string::npos) << venue.contestProblems[0];
            }
        }
    }

    // Only the contest address is held to these. UID and CHANCE are refused as whole parameter
    // names in the query, whatever their case and also without a "=". Longer names such as UIDX,
    // the value in "a=UID" and the path "/UID=1/" are left alone.
    const std::vector<Case> contest = {
        {"https://nightsky.example/c?UID=1", "must not hold a \"UID=\" value"},
        {"https://nightsky.example/c?event=winter&CHANCE=9", "must not hold a \"CHANCE=\" value"},
        {"https://nightsky.example/c?uid=1", "must not hold a \"UID=\" value"},
        {"https://nightsky.example/c?UID", "must not hold a \"UID=\" value"},
        {"https://nightsky.example/c?event=winter&UIDX=1&XCHANCE=2&a=UID", nullptr},
        {"https://nightsky.example/UID=1/c", nullptr},
    };
    for (const Case& c : contest) {
        nlohmann::json json = GoodVenue();
        json["contestUrl"] = c.address;
        const game::Venue venue = Parse(json);
        EXPECT_EQ(venue.ContestRuns(), !c.problem) << c.address;
        // Accepted rows have a null problem, which must not reach find().
        if (c.problem) {
            ASSERT_EQ(venue.contestProblems.size(), 1u) << c.address;
            EXPECT_NE(venue.contestProblems[0].find(c.problem), std::string::npos) << venue.contestProblems[0];
        }
    }

    // The venue address separates the station name with "?": it may hold none.
    nlohmann::json query = GoodVenue();
    // A "?" is refused here although the contest address may have a query, and the refusal throws
    // like that of any other bad venue address.
    query["venueAddress"] = "https://nightsky.example/hunt?x";
    EXPECT_THROW((void)Parse(query), std::runtime_error);
    // Valid JSON is not enough: the top level has to be an object, and a list throws.
    EXPECT_THROW((void)game::ParseVenue("[1, 2]", "venue.json"), std::runtime_error);
}

}  // namespace
