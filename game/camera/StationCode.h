#pragma once
// The text of a station's printed QR code: the venue address, "?", a station
// name ("station1" to "station9"); anything after a second "?" is ignored.
// Compared exactly (same case, no trailing "/").
#include <optional>
#include <string>
#include <string_view>

#include "game/base/SkyTypes.h"

namespace game {

// The station a decoded text opens at this venue, or none.
[[nodiscard]] std::optional<EDataStation> ParseStationCode(std::string_view aText, std::string_view aVenueAddress);
// The text printed in a station's code.
[[nodiscard]] std::string StationCodeText(std::string_view aVenueAddress, EDataStation aStation);

}  // namespace game
