#include <gtest/gtest.h>

#include "game/camera/StationCode.h"

namespace {

constexpr const char* VENUE = "https://nightsky.example/hunt";

TEST(StationCode, OnlyTheVenueAddressAndAStationNameOpenAStation) {
    using game::EDataStation;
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
    for (int i = 0; i < 9; ++i) {
        const auto station = static_cast<game::EDataStation>(i);
        const std::string text = game::StationCodeText(VENUE, station);
        EXPECT_EQ(text, std::string(VENUE) + "?station" + std::to_string(i + 1));
        EXPECT_EQ(game::ParseStationCode(text, VENUE), station);
    }
}

}  // namespace
