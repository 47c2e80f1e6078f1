#include "game/camera/Venue.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"

namespace game {
namespace {

// Throws the content error for aKey of the file at aPath.
[[noreturn]] void Fail(const std::string& aPath, const std::string& aKey, const std::string& aWhat) {
    throw std::runtime_error(aPath + ": \"" + aKey + "\" " + aWhat);
}

const nlohmann::json& Required(const nlohmann::json& aJson, const std::string& aPath, const std::string& aKey,
                               const std::string& aWhat) {
    const auto it = aJson.find(aKey);
    if (it == aJson.end()) Fail(aPath, aKey, "is missing: it must be " + aWhat);
    return *it;
}

int ReadInt(const nlohmann::json& aJson, const std::string& aPath, const std::string& aKey, int aMin,
            int aMax) {
    const std::string what = "a whole number from " + std::to_string(aMin) + " to " + std::to_string(aMax);
    const nlohmann::json& value = Required(aJson, aPath, aKey, what);
    if (!value.is_number_integer() || value.get<long long>() < aMin || value.get<long long>() > aMax)
        Fail(aPath, aKey, "must be " + what);
    return value.get<int>();
}

// A day that exists in some year (29 February included).
Month_Day ReadDay(const nlohmann::json& aJson, const std::string& aPath, const std::string& aKey) {
    static constexpr int DAYS_IN_MONTH[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::string what = "a day of the year such as {\"month\": 12, \"day\": 1}";
    const nlohmann::json& value = Required(aJson, aPath, aKey, what);
    const auto month = value.is_object() ? value.find("month") : value.end();
    const auto day = value.is_object() ? value.find("day") : value.end();
    if (month == value.end() || day == value.end() || !month->is_number_integer() || !day->is_number_integer())
        Fail(aPath, aKey, "must be " + what);
    const long long m = month->get<long long>();
    const long long d = day->get<long long>();
    if (m < 1 || m > 12 || d < 1 || d > DAYS_IN_MONTH[m - 1])
        Fail(aPath, aKey, "is no day of the year (month " + std::to_string(m) + ", day " + std::to_string(d) + ")");
    Month_Day result;
    result.month = static_cast<int>(m);
    result.day = static_cast<int>(d);
    return result;
}

std::string ReadWebAddress(const nlohmann::json& aJson, const std::string& aPath, const std::string& aKey) {
    const std::string what = "a web address (http:// or https://)";
    const nlohmann::json& value = Required(aJson, aPath, aKey, what);
    if (!value.is_string()) Fail(aPath, aKey, "must be " + what);
    const std::string text = value.get<std::string>();
    const bool web = text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
    if (!web || text.find_first_of(" \t\r\n#") != std::string::npos)
        Fail(aPath, aKey, "must be " + what + " without spaces or \"#\"");
    return text;
}

}  // namespace

Venue LoadVenue(const std::filesystem::path& aContentDir) {
    const std::filesystem::path path = aContentDir / "venue.json";
    std::vector<std::uint8_t> bytes;
    try {
        bytes = eng::FileSystem::Native().ReadAll(path.string());
    } catch (const eng::FileError& e) {
        throw std::runtime_error("cannot read " + path.string() + ": " + e.Code().message());
    }
    return ParseVenue(std::string(bytes.begin(), bytes.end()), path.string());
}

Venue ParseVenue(std::string_view aText, const std::string& aSource) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(aText);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(aSource + ": " + e.what());
    }
    if (!json.is_object()) throw std::runtime_error(aSource + ": must hold one JSON object");
    Venue venue;
    const auto it = json.find("venueAddress");
    if (it == json.end() || !it->is_string() || it->get<std::string>().empty())
        throw std::runtime_error(aSource + ": \"venueAddress\" must be the venue's web address");
    venue.address = it->get<std::string>();
    if (venue.address.find('?') != std::string::npos)
        throw std::runtime_error(aSource + ": \"venueAddress\" must not hold a \"?\" (it separates the station name)");

    venue.contestUrl = ReadWebAddress(json, aSource, "contestUrl");
    const nlohmann::json& contest = Required(json, aSource, "bigContest", "an object with \"unlock\" and \"lock\" days");
    if (!contest.is_object()) Fail(aSource, "bigContest", "must be an object with \"unlock\" and \"lock\" days");
    venue.bigContestUnlock = ReadDay(contest, aSource, "unlock");
    venue.bigContestLock = ReadDay(contest, aSource, "lock");
    venue.constellationFoundNeeded = ReadInt(json, aSource, "constellationFoundNeeded", 1, CONSTELLATION_COUNT);
    const nlohmann::json& noContest = Required(json, aSource, "noContest", "true or false");
    if (!noContest.is_boolean()) Fail(aSource, "noContest", "must be true or false");
    venue.noContest = noContest.get<bool>();

    const nlohmann::json& thresholds =
        Required(json, aSource, "rewardThresholds", "a list of " + std::to_string(REWARD_STEP_COUNT) + " find counts");
    if (!thresholds.is_array() || thresholds.size() != REWARD_STEP_COUNT)
        Fail(aSource, "rewardThresholds", "must be a list of " + std::to_string(REWARD_STEP_COUNT) + " find counts");
    for (int i = 0; i < REWARD_STEP_COUNT; ++i) {
        const nlohmann::json& step = thresholds[static_cast<std::size_t>(i)];
        if (!step.is_number_integer() || step.get<long long>() < 0 || step.get<long long>() > CONSTELLATION_COUNT)
            Fail(aSource, "rewardThresholds", "step " + std::to_string(i + 1) + " must be a find count from 0 to " +
                                               std::to_string(CONSTELLATION_COUNT));
        venue.rewardThresholds[static_cast<std::size_t>(i)] = step.get<int>();
    }

    const nlohmann::json& cooldown = Required(json, aSource, "snowflakeCooldownSeconds", "a number of seconds above 0");
    if (!cooldown.is_number() || !std::isfinite(cooldown.get<double>()) || cooldown.get<double>() <= 0 ||
        cooldown.get<double>() > 366.0 * 24 * 3600)
        Fail(aSource, "snowflakeCooldownSeconds", "must be a number of seconds above 0 and at most a year");
    venue.snowflakeCooldownSeconds = cooldown.get<float>();
    return venue;
}

std::optional<Venue> LoadVenueOrReport(const std::filesystem::path& aContentDir) {
    try {
        return LoadVenue(aContentDir);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return std::nullopt;
    }
}

}  // namespace game
