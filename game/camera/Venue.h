#pragma once
// The event's settings that a venue operator edits: content/venue.json.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/base/SkyTypes.h"

namespace game {

// Number of reward steps of the main menu.
constexpr int REWARD_STEP_COUNT = 5;

struct Venue {
    std::string address;                  // the venue's web address, as printed in the station codes
    std::string contestUrl;               // the contest page; the player's identifier and chances are added to it
    Month_Day bigContestUnlock;           // the big contest is open strictly after midnight of this day...
    Month_Day bigContestLock;             // ...and strictly before midnight of this one, in the current year
    int constellationFoundNeeded = 20;    // finds that complete the contest
    bool noContest = false;               // the main menu skips the big contest altogether
    std::array<int, REWARD_STEP_COUNT> rewardThresholds{};  // finds at which each reward step unlocks
    float snowflakeCooldownSeconds = 0;   // how long a constellation's snowflake code cools down
};

// Reads content/venue.json; throws std::runtime_error naming the file and the problem.
[[nodiscard]] Venue LoadVenue(const std::filesystem::path& aContentDir);
// The same from the file's text; aSource names it in errors.
[[nodiscard]] Venue ParseVenue(std::string_view aText, const std::string& aSource);
// The same, printing the problem as "error: ..." on stderr and giving none.
[[nodiscard]] std::optional<Venue> LoadVenueOrReport(const std::filesystem::path& aContentDir);

}  // namespace game
