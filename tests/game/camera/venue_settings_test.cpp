/*
 * Checks that the venue settings are read value by value and that a missing or wrong value is
 * refused with a message naming it. GoodVenue supplies a complete, valid document; the failure
 * test copies it, spoils one value per case and writes it to venue.json in a temporary directory.
 * LoadVenue reports problems as std::runtime_error, whose text must hold both the key's problem
 * and the file name.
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

// Its values differ from the shipped ones where both are checked, for example 12 finds against 20
// and noContest true against false, so a default left in place would be noticed. It must stay
// valid, or the cases below would fail for a reason other than their own.
nlohmann::json GoodVenue() {
    return nlohmann::json::parse(R"({
        "venueAddress": "https://nightsky.example/hunt",
        "contestUrl": "https://nightsky.example/contest?event=winter",
        "bigContest": {"unlock": {"month": 2, "day": 29}, "lock": {"month": 12, "day": 31}},
        "constellationFoundNeeded": 12,
        "noContest": true,
        "rewardThresholds": [0, 5, 10, 15, 21],
        "snowflakeCooldownSeconds": 90.5
    })");
}

TEST(VenueSettings, TheShippedFileAndAFullOneReadAsWritten) {
    const game::Venue shipped = game::LoadVenue(SKYHUNT_SOURCE_CONTENT);
    EXPECT_EQ(shipped.contestUrl, "https://nightsky.example/contest");
    EXPECT_EQ(shipped.constellationFoundNeeded, 20);
    EXPECT_FALSE(shipped.noContest);

    testing_support::TempDir dir;
    std::ofstream(dir / "venue.json") << GoodVenue().dump();
    const game::Venue venue = game::LoadVenue(dir.Path());
    EXPECT_EQ(venue.contestUrl, "https://nightsky.example/contest?event=winter");
    // The 29th of February counts as a day of the year, whatever the year; the 30th is refused in
    // the cases below.
    EXPECT_EQ(venue.bigContestUnlock.month, 2);
    EXPECT_EQ(venue.bigContestUnlock.day, 29);
    EXPECT_EQ(venue.bigContestLock.month, 12);
    EXPECT_EQ(venue.bigContestLock.day, 31);
    EXPECT_EQ(venue.constellationFoundNeeded, 12);
    EXPECT_TRUE(venue.noContest);
    EXPECT_EQ(venue.rewardThresholds, (std::array<int, 5>{0, 5, 10, 15, 21}));
    EXPECT_FLOAT_EQ(venue.snowflakeCooldownSeconds, 90.5f);
}

TEST(VenueSettings, MissingOrWrongValuesAreNamed) {
    struct Case {
        // Each case either removes a key or sets a value. Where remove is filled in, the pointer
        // is empty and the value goes unused.
        const char* pointer;  // the value changed ("" removes the key named in remove)
        nlohmann::json value;
        const char* remove;
        const char* problem;
    };
    // In the json values a braced list made up of pairs that begin with a string becomes an
    // object, and a list of plain numbers becomes an array. Where several cases share one message,
    // the later ones give only its beginning. Threshold steps are counted from 1 in the messages,
    // so the 22 at index 4 is reported as step 5.
    const std::vector<Case> cases = {
        {"", nullptr, "contestUrl", "\"contestUrl\" is missing"},
        {"/contestUrl", 7, "", "\"contestUrl\" must be a web address"},
        {"/contestUrl", "ftp://nightsky.example/c", "", "\"contestUrl\" must be"},
        {"/contestUrl", "https://nightsky.example/c d", "", "\"contestUrl\" must be"},
        {"", nullptr, "bigContest", "\"bigContest\" is missing"},
        {"/bigContest", "winter", "", "\"bigContest\" must be an object"},
        {"/bigContest/unlock", {{"month", 2}, {"day", 30}}, "", "\"unlock\" is no day of the year (month 2, day 30)"},
        {"/bigContest/lock", {{"month", 4}, {"day", 31}}, "", "\"lock\" is no day of the year"},
        {"/bigContest/lock", {{"month", 13}, {"day", 1}}, "", "\"lock\" is no day of the year"},
        {"/bigContest/lock", {{"month", 12}, {"day", 0}}, "", "\"lock\" is no day of the year"},
        {"/bigContest/lock", {{"month", "12"}, {"day", 1}}, "", "\"lock\" must be a day of the year"},
        {"/bigContest/unlock", {{"month", 12}}, "", "\"unlock\" must be a day of the year"},
        {"/constellationFoundNeeded", 0, "", "\"constellationFoundNeeded\" must be a whole number from 1 to 21"},
        {"/constellationFoundNeeded", 22, "", "\"constellationFoundNeeded\" must be"},
        {"/constellationFoundNeeded", 20.5, "", "\"constellationFoundNeeded\" must be"},
        {"", nullptr, "noContest", "\"noContest\" is missing"},
        {"/noContest", "no", "", "\"noContest\" must be true or false"},
        {"/rewardThresholds", {1, 2, 3, 4}, "", "\"rewardThresholds\" must be a list of 5"},
        {"/rewardThresholds", {1, 2, 3, 4, 22}, "", "step 5 must be a find count from 0 to 21"},
        {"/rewardThresholds", {1, -2, 3, 4, 5}, "", "step 2 must be"},
        {"/snowflakeCooldownSeconds", 0, "", "\"snowflakeCooldownSeconds\" must be a number of seconds above 0"},
        {"/snowflakeCooldownSeconds", "1h", "", "\"snowflakeCooldownSeconds\" must be"},
        {"/snowflakeCooldownSeconds", 1e12, "", "\"snowflakeCooldownSeconds\" must be"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        // A new copy for each case, so that only one value is wrong at a time and the message can
        // be tied to it.
        nlohmann::json json = GoodVenue();
        if (*c.remove) json.erase(c.remove);
        // The pointer form reaches nested keys such as /bigContest/unlock and replaces the whole
        // value there.
        if (*c.pointer) json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        SCOPED_TRACE(json.dump());
        // Opening the stream empties the file of the previous case, and the temporary closes it
        // before the load.
        std::ofstream(dir / "venue.json") << json.dump();
        try {
            (void)game::LoadVenue(dir.Path());
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("venue.json"), std::string::npos) << e.what();
        }
    }
    // Well-formed JSON, but a list and not an object, so there is no key to look up and the load
    // must still end in the same kind of exception.
    std::ofstream(dir / "venue.json") << "[1, 2]";
    EXPECT_THROW((void)game::LoadVenue(dir.Path()), std::runtime_error);
}

}  // namespace
