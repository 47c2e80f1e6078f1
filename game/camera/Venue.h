#pragma once
// The event's settings that a venue operator edits: content/venue.json.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct Venue {
    std::string address;  // the venue's web address, as printed in the station codes
};

// Reads content/venue.json; throws std::runtime_error naming the file and the problem.
[[nodiscard]] Venue LoadVenue(const std::filesystem::path& aContentDir);
// The same from the file's text; aSource names it in errors.
[[nodiscard]] Venue ParseVenue(std::string_view aText, const std::string& aSource);
// The same, printing the problem as "error: ..." on stderr and giving none.
[[nodiscard]] std::optional<Venue> LoadVenueOrReport(const std::filesystem::path& aContentDir);

}  // namespace game
