#pragma once
// Stations and constellations: the names the QR codes, the content and the
// save share. EStation and EDataStation must keep the same names, since a
// station's name travels from a scanned code to the creation of its sky as text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"

namespace game {

// The sky to create.
enum class EStation { station1 = 0, station2, station3, station4, station5, station6, station7, station8, station9 };
// The station names a scanned QR code may carry.
enum class EDataStation { station1 = 0, station2, station3, station4, station5, station6, station7, station8, station9 };

constexpr int STATION_COUNT = 9;

// A constellation's identity, also the key of its saved record and of its
// collection entry. Last counts them and is never one.
enum class EConstellation {
    BaldEagle = 0,
    Bear,
    Beaver,
    BighornSheep,
    Bison,
    Bobcat,
    CanadaGoose,
    Cougar,
    Deer,
    Fox,
    Hare,
    Moose,
    MountainGoat,
    Owl,
    Penguin,
    Salmon,
    SantaClaus,
    SeaLion,
    Squirrel,
    WildHorse,
    Wolf,
    Last
};

constexpr int CONSTELLATION_COUNT = static_cast<int>(EConstellation::Last);  // 21

const std::vector<std::string_view>& StationNames();        // "station1".."station9"
const std::vector<std::string_view>& ConstellationNames();  // "BaldEagle".."Wolf", without Last

std::string_view ToString(EStation aStation);
std::string_view ToString(EConstellation aConstellation);  // "" for Last and values outside 0..20
// Exact, case-sensitive names.
std::optional<EStation> StationFromName(std::string_view aName);
std::optional<EConstellation> ConstellationFromName(std::string_view aName);
constexpr bool IsConstellationId(int aId) { return aId >= 0 && aId < CONSTELLATION_COUNT; }

// A day of the year without a year.
struct Month_Day {
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    static void Describe(eng::Fields<Month_Day>& f) {
        f.Field("month", &Month_Day::month);
        f.Field("day", &Month_Day::day);
    }
};

// The yearly window around 25 December: today's day of the year d is inside
// when c - aDaysBefore <= d < c + aDaysAfter, c being the day of the year of
// 25 December of the current year. It does not wrap over the new year.
bool IsInChristmasWindow(std::int64_t aNowTicks, int aDaysBefore, int aDaysAfter);

}  // namespace game

template <>
struct eng::EnumNames<game::EStation> {
    static const std::vector<std::string_view>& Get() { return game::StationNames(); }
};
template <>
struct eng::EnumNames<game::EDataStation> {
    static const std::vector<std::string_view>& Get() { return game::StationNames(); }
};
template <>
struct eng::EnumNames<game::EConstellation> {
    static const std::vector<std::string_view>& Get() { return game::ConstellationNames(); }
};
