/*
 * Checks which scanned texts name a station and that the venue settings load or fail with a
 * telling message. A station code is the venue address, a "?", and one of station1 to station9,
 * optionally followed by another "?" and anything at all. StationCodeText writes such a text and
 * ParseStationCode reads it back, so the two must stay in step. The venue tests write small
 * settings files into a temporary directory and look for the problem in the exception text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/camera/StationCode.h"
#include "game/camera/Venue.h"

namespace {

constexpr const char* VENUE = "https://nightsky.example/hunt";

TEST(StationCode, OnlyTheVenueAddressAndAStationNameOpenAStation) {
    using game::EDataStation;
    // The comparison is exact, so a capital letter, a slash before the "?" or a second digit makes
    // the text no code. The row with length 39 holds the 38 characters of a valid code and a zero
    // byte, which must not be cut off and overlooked.
    const std::vector<std::pair<std::string, std::optional<EDataStation>>> cases = {
        {"https://nightsky.example/hunt?station3", EDataStation::station3},
        {"https://nightsky.example/hunt?station1", EDataStation::station1},
        {"https://nightsky.example/hunt?station9", EDataStation::station9},
        {"https://nightsky.example/hunt?station3?x", EDataStation::station3},
        {"https://nightsky.example/hunt?station3?", EDataStation::station3},
        {"https://nightsky.example/hunt?Station3", std::nullopt},
        {"https://nightsky.example/hunt/?station3", std::nullopt},
        {"https://nightsky.example/hunt?", std::nullopt},
        {"https://nightsky.example/hunt", std::nullopt},
        {"https://nightsky.example/hunt?station10", std::nullopt},
        {"https://nightsky.example/hunt?station0", std::nullopt},
        {"HTTPS://nightsky.example/hunt?station3", std::nullopt},
        {"https://other.example/hunt?station3", std::nullopt},
        {"?station3", std::nullopt},
        {"", std::nullopt},
        {std::string("https://nightsky.example/hunt?station3\0", 39), std::nullopt},
        {"https://nightsky.example/hunt?" + std::string(4000, 's'), std::nullopt},
    };
    for (const auto& [text, station] : cases) EXPECT_EQ(game::ParseStationCode(text, VENUE), station) << text.substr(0, 60);
}

TEST(StationCode, EveryStationsTextOpensThatStation) {
    // The enum counts from 0 and the texts from 1, so value 0 is written as "station1" and value 8
    // as "station9".
    for (int i = 0; i < 9; ++i) {
        const auto station = static_cast<game::EDataStation>(i);
        const std::string text = game::StationCodeText(VENUE, station);
        EXPECT_EQ(text, std::string(VENUE) + "?station" + std::to_string(i + 1));
        EXPECT_EQ(game::ParseStationCode(text, VENUE), station);
    }
}

}  // namespace

namespace {

TEST(Venue, TheShippedVenueAndBrokenOnesAreToldApart) {
    // VENUE has to equal the address in the shipped settings; a change there needs the same change
    // here.
    EXPECT_EQ(game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address, VENUE);
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("skyhunt_venue_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "cannot read"},  // no file
        {"{", "venue.json"},
        {"{\"venueAddress\": 3}", "\"venueAddress\" must be"},
        {"{\"venueAddress\": \"\"}", "\"venueAddress\" must be"},
        {"{\"venueAddress\": \"https://nightsky.example/hunt?x\"}", "must not hold a \"?\""},
    };
    for (const auto& [json, problem] : cases) {
        // Removed first, so that a case without content really finds no file instead of the one
        // before it.
        std::filesystem::remove(dir / "venue.json");
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before it is loaded.
        if (!json.empty()) std::ofstream(dir / "venue.json") << json;
        try {
            (void)game::LoadVenue(dir);
            // Reached only when the load accepted the broken file, as an exception would have
            // skipped it.
            ADD_FAILURE() << json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
