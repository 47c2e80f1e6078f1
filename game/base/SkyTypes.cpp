/*
 * Converts stations and constellations to and from their names through two fixed tables, and tests
 * whether a time falls near 25 December. A name's index in its table is the number of its
 * enumerator, so both directions of conversion rely on the tables keeping the enumeration's order.
 */
#include "game/base/SkyTypes.h"

#include "engine/core/Clock.h"

namespace game {

const std::vector<std::string_view>& StationNames() {
    static const std::vector<std::string_view> names{"station1", "station2", "station3", "station4", "station5",
                                                     "station6", "station7", "station8", "station9"};
    return names;
}

const std::vector<std::string_view>& ConstellationNames() {
    static const std::vector<std::string_view> names{
        "BaldEagle", "Bear",     "Beaver", "BighornSheep", "Bison",   "Bobcat",     "CanadaGoose",
        "Cougar",    "Deer",     "Fox",    "Hare",         "Moose",   "MountainGoat", "Owl",
        "Penguin",   "Salmon",   "SantaClaus", "SeaLion",  "Squirrel", "WildHorse", "Wolf"};
    return names;
}

std::string_view ToString(EStation aStation) {
    const int i = static_cast<int>(aStation);
    // The range check comes before the index because a cast can give an EStation any number; 9
    // yields an empty name.
    return i >= 0 && i < STATION_COUNT ? StationNames()[static_cast<std::size_t>(i)] : std::string_view();
}

std::string_view ToString(EConstellation aConstellation) {
    const int i = static_cast<int>(aConstellation);
    return IsConstellationId(i) ? ConstellationNames()[static_cast<std::size_t>(i)] : std::string_view();
}

std::optional<EStation> StationFromName(std::string_view aName) {
    const auto& names = StationNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == aName) return static_cast<EStation>(i);
    return std::nullopt;
}

std::optional<EConstellation> ConstellationFromName(std::string_view aName) {
    const auto& names = ConstellationNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == aName) return static_cast<EConstellation>(i);
    return std::nullopt;
}

bool IsInChristmasWindow(std::int64_t aNowTicks, int aDaysBefore, int aDaysAfter) {
    const int today = eng::calendar::DayOfYear(aNowTicks);
    const int year = eng::calendar::ToCivil(aNowTicks).year;
    // Worked out for the current year, since a leap day moves 25 December one day further into the
    // year.
    const int christmas = eng::calendar::DayOfYear(eng::calendar::MidnightOf(year, 12, 25));
    // With 10 days before and 5 after, 15 December is the first day inside and 29 December the
    // last.
    return today >= christmas - aDaysBefore && today < christmas + aDaysAfter;
}

}  // namespace game
