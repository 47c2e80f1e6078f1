#pragma once
// The venue file served beside the page: the page fetches venue.json before
// main and writes it at SERVED_VENUE_FILE; a good one takes the place of the
// built-in content/venue.json, so one build serves any venue.
#include <filesystem>

namespace app {

// Where the page writes the venue.json it was served (none: the built-in one stands).
inline constexpr const char* SERVED_VENUE_FILE = "/served/venue.json";

// Puts the served venue file over aContentDir's venue.json when it holds what
// the game needs (the checks of the built-in one); a bad one is told on the
// page and on stderr, and the built-in one is kept.
void UseServedVenue(const std::filesystem::path& aContentDir);

}  // namespace app
