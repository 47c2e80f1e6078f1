#pragma once
// The event's settings that a venue operator edits: content/venue.json.
//
// Only the venue address is needed to play: it is what the station codes
// hold. The contest's values and the other settings are read one by one; a
// missing or bad one is named in the venue's problems and turns off only what
// needs it (the contest), or leaves its default in place.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/SkyTypes.h"

namespace game {

// Number of reward steps of the main menu.
constexpr int REWARD_STEP_COUNT = 5;
// How long a snowflake code cools down when the venue file does not say: one hour.
constexpr float DEFAULT_SNOWFLAKE_COOLDOWN_SECONDS = 3600.0f;

struct Venue {
    std::string address;                  // the venue's web address, as printed in the station codes
    std::string contestUrl;               // the contest page; the player's identifier and chances are added to it
    Month_Day bigContestUnlock;           // the big contest is open strictly after midnight of this day...
    Month_Day bigContestLock;             // ...and strictly before midnight of this one, in the current year
    int constellationFoundNeeded = 20;    // finds that complete the contest
    bool noContest = false;               // the operator turned the contest off
    // The finds at which each reward step unlocks; none: the menu's own.
    std::optional<std::array<int, REWARD_STEP_COUNT>> rewardThresholds;
    float snowflakeCooldownSeconds = DEFAULT_SNOWFLAKE_COOLDOWN_SECONDS;  // a snowflake code's cooldown
    // Finds a player needs before an extra chance (all finds traded for one more entry) is offered; 0: always.
    int extraChanceMinimumFinds = 0;
    bool guidance = true;  // the hunt points to the nearest constellation left and hints when the player is stuck

    // Each contest value that is missing or bad, as "venue.json: "key" ...": any turns the contest off.
    std::vector<std::string> contestProblems;
    // A bad "rewardThresholds" (the menu's own are kept), or "".
    std::string rewardThresholdsProblem;
    // A bad "snowflakeCooldownSeconds" (the default is kept), or "".
    std::string snowflakeCooldownProblem;
    // A bad "extraChanceMinimumFinds" (the default is kept), or "".
    std::string extraChanceMinimumFindsProblem;
    // A bad "guidance" (guidance stays on), or "".
    std::string guidanceProblem;

    // The contest runs: the operator did not turn it off and each of its values is good.
    [[nodiscard]] bool ContestRuns() const { return !noContest && contestProblems.empty(); }
};

// Reads content/venue.json. Throws std::runtime_error naming the file and the
// problem only when the venue address cannot be had: the file cannot be read,
// is not a JSON object, or its "venueAddress" is missing or bad.
[[nodiscard]] Venue LoadVenue(const std::filesystem::path& aContentDir);
// The same from the file's text; aSource names it in errors.
[[nodiscard]] Venue ParseVenue(std::string_view aText, const std::string& aSource);
// The same, printing the problem as "error: ..." on stderr and giving none.
[[nodiscard]] std::optional<Venue> LoadVenueOrReport(const std::filesystem::path& aContentDir);

// The problem with aText as a web address of the venue's ("" when there is
// none): an https:// address with a host, of printable ASCII without spaces
// and without "#".
[[nodiscard]] std::string WebAddressProblem(std::string_view aText);

}  // namespace game
