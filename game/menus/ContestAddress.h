#pragma once
// The contest page's address for this player: the venue's contest address
// with the device identifier (UID) and the number of extra chances (CHANCE)
// added as query values.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// aText with every byte but A-Z a-z 0-9 - . _ ~ written as %XX.
[[nodiscard]] std::string PercentEncode(std::string_view aText);

// aContestUrl, "?UID=", the identifier, "&CHANCE=", the count, each value
// percent-encoded. An address that already has a query gets "&" instead of
// "?"; a fragment ("#...") stays at the end.
[[nodiscard]] std::string ContestAddress(std::string_view aContestUrl, std::string_view aDeviceId,
                                         std::int32_t aContestChance);

}  // namespace game
