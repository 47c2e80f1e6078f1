/*
 * Converts between a station and its code text, using the station's enum value as the index into
 * StationNames().
 */
#include "game/camera/StationCode.h"

namespace game {

std::optional<EDataStation> ParseStationCode(std::string_view aText, std::string_view aVenueAddress) {
    const std::size_t first = aText.find('?');
    // The address must match exactly, case included, and cannot itself contain "?". With address
    // "V", the text "V?N?x" yields the name "N".
    if (first == std::string_view::npos || aText.substr(0, first) != aVenueAddress) return std::nullopt;
    std::string_view name = aText.substr(first + 1);
    if (const std::size_t second = name.find('?'); second != std::string_view::npos) name = name.substr(0, second);
    const auto& names = StationNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<EDataStation>(i);
    return std::nullopt;
}

std::string StationCodeText(std::string_view aVenueAddress, EDataStation aStation) {
    std::string text(aVenueAddress);
    text += '?';
    text += StationNames()[static_cast<std::size_t>(aStation)];
    return text;
}

}  // namespace game
