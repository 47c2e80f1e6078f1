/*
 * Turns the venue file's JSON text into a Venue, separating what is fatal from what is not.
 * ParseVenue parses the text and takes the address first, throwing if it is unusable; a
 * SettingsReader then goes over the same JSON and fills the same Venue. Each of its steps checks
 * type, then range, then stores, so a refused value leaves the member's default in place and adds
 * a problem text instead. WebAddressProblem is the one address check, shared by the venue address
 * and the contest page. LoadVenue puts file reading in front of this, and LoadVenueOrReport turns
 * the exceptions into a line on stderr.
 */
#include "game/camera/Venue.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"

namespace game {
namespace {

using nlohmann::json;

// The contest's keys, in the order the README lists them.
constexpr const char* CONTEST_KEYS[] = {"contestUrl", "bigContest", "constellationFoundNeeded", "noContest"};
// Query values the game adds to the contest page's address itself.
constexpr const char* ADDED_QUERY_NAMES[] = {"UID", "CHANCE"};

// aSource: "aKey" aWhat, the form of every problem of the file.
std::string Problem(const std::string& aSource, const std::string& aKey, const std::string& aWhat) {
    // For example, "venue.json", "guidance" and "must be true or false" give: venue.json:
    // "guidance" must be true or false.
    return aSource + ": \"" + aKey + "\" " + aWhat;
}

bool IsHex(char aChar) {
    return (aChar >= '0' && aChar <= '9') || (aChar >= 'a' && aChar <= 'f') || (aChar >= 'A' && aChar <= 'F');
}

// A byte allowed in an address as written (RFC 3986): unreserved, delimiters and "%".
bool IsAddressByte(unsigned char aByte) {
    if ((aByte >= 'A' && aByte <= 'Z') || (aByte >= 'a' && aByte <= 'z') || (aByte >= '0' && aByte <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(aByte)) != std::string_view::npos;
}

// "https://host" or "https://host:port" with a name, an IPv4 or a bracketed IPv6 host.
bool IsHostAndPort(std::string_view aAuthority) {
    std::string_view host = aAuthority;
    // The last colon starts a port unless a "]" follows it, which means that it lies inside a
    // bracketed IPv6 host. So "[a::b]:443" splits into "[a::b]" and "443", while "[a::b]" is kept
    // whole.
    if (const std::size_t colon = aAuthority.rfind(':');
        colon != std::string_view::npos && aAuthority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = aAuthority.substr(colon + 1);
        // A colon promises a port: "host:" is refused, and so is anything but one to five digits.
        if (port.empty() || port.size() > 5) return false;
        for (const char c : port)
            if (c < '0' || c > '9') return false;
        host = aAuthority.substr(0, colon);
    }
    // Needs at least one character between the brackets; "[]" falls through to the name check,
    // which refuses the bracket. Inside, only the character set is checked, not the grouping.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        for (const char c : host.substr(1, host.size() - 2))
            if (!IsHex(c) && c != ':' && c != '.') return false;
        return true;
    }
    // Tested before the characters because dots and hyphens are legal further in; two dots in a
    // row would mean an empty label.
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos)
        return false;
    for (const char c : host)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return false;
    return true;
}

// A query value name of aAddress that the game adds itself, or "".
std::string AddedQueryName(std::string_view aAddress) {
    const std::size_t question = aAddress.find('?');
    if (question == std::string_view::npos) return {};
    // Walks the query pair by pair. In "a=1&uid=7" the first name is "a" and the second "uid",
    // which matches UID. A pair without "=" counts as a name as a whole. Nothing here stops at a
    // "#", so the address has to pass WebAddressProblem first, which refuses one.
    std::string_view query = aAddress.substr(question + 1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::string_view name = pair.substr(0, pair.find('='));
        for (const char* added : ADDED_QUERY_NAMES) {
            const std::string_view want(added);
            // The lengths are compared first, which keeps want[i] in range and stops "UIDX" from
            // matching on its first three letters.
            bool same = name.size() == want.size();
            for (std::size_t i = 0; same && i < name.size(); ++i)
                same = (name[i] & ~0x20) == want[i];  // the names are upper-case letters: any case is the same name
            if (same) return added;
        }
        // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing off and
        // the last pair would be read for ever.
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

// The venue address, or throws: station codes cannot be checked without it.
std::string ReadVenueAddress(const json& aJson, const std::string& aSource) {
    const auto it = aJson.find("venueAddress");
    // The order matters: the iterator is tested before it is used, and the type before get, which
    // throws the library's own type error on a value that is not a string.
    if (it == aJson.end() || !it->is_string() || it->get<std::string>().empty())
        throw std::runtime_error(Problem(aSource, "venueAddress", "must be the venue's web address (https://...)"));
    const std::string address = it->get<std::string>();
    if (const std::string problem = WebAddressProblem(address); !problem.empty())
        throw std::runtime_error(Problem(aSource, "venueAddress", problem));
    if (address.find('?') != std::string::npos)
        throw std::runtime_error(Problem(aSource, "venueAddress", "must not hold a \"?\" (it separates the station name)"));
    return address;
}

// Reads the values after the venue address, each into aVenue or into its problems.
class SettingsReader {
public:
    SettingsReader(const json& aJson, const std::string& aSource, Venue& aVenue)
        : mJson(aJson), mSource(aSource), mVenue(aVenue) {}

    void ReadContest() {
        bool anyKey = false;
        for (const char* key : CONTEST_KEYS) anyKey = anyKey || mJson.contains(key);
        // A file without a single contest key gets one problem that lists them all, instead of one
        // for each key.
        if (!anyKey) {
            std::string keys;
            for (const char* key : CONTEST_KEYS) keys += std::string(keys.empty() ? "" : ", ") + "\"" + key + "\"";
            mVenue.contestProblems.push_back(mSource + ": sets no contest (" + keys + " are missing)");
            return;
        }
        // Read before the other contest values because Find looks at mVenue.noContest: once it is
        // true, missing values are no longer problems, though bad ones still are. When another
        // contest key is present, leaving this one out is itself a problem, since the default is
        // false.
        if (const json* value = Find("noContest", "true or false")) {
            if (value->is_boolean()) mVenue.noContest = value->get<bool>();
            else Contest("noContest", "must be true or false");
        }
        if (const json* value = Find("contestUrl", "the contest page's https:// address")) ReadContestUrl(*value);
        if (const json* value = Find("bigContest", "an object with \"unlock\" and \"lock\" days")) {
            if (!value->is_object()) {
                Contest("bigContest", "must be an object with \"unlock\" and \"lock\" days");
            } else {
                // The two days are read independently, so a bad "unlock" does not hide a bad
                // "lock"; each is reported under its own key.
                ReadDay(*value, "unlock", mVenue.bigContestUnlock);
                ReadDay(*value, "lock", mVenue.bigContestLock);
            }
        }
        const std::string counts = "a whole number from 1 to " + std::to_string(CONSTELLATION_COUNT);
        if (const json* value = Find("constellationFoundNeeded", counts)) {
            // The range is checked as long long before narrowing to int. Checked after narrowing,
            // 4294967297 would have wrapped to 1 on a 32-bit int and been accepted.
            if (value->is_number_integer() && value->get<long long>() >= 1 &&
                value->get<long long>() <= CONSTELLATION_COUNT)
                mVenue.constellationFoundNeeded = value->get<int>();
            else
                Contest("constellationFoundNeeded", "must be " + counts);
        }
    }

    void ReadRewardThresholds() {
        const auto it = mJson.find("rewardThresholds");
        if (it == mJson.end()) return;  // the menu's own steps
        const std::string list = "a list of " + std::to_string(REWARD_STEP_COUNT) + " find counts";
        if (!it->is_array() || it->size() != REWARD_STEP_COUNT) {
            mVenue.rewardThresholdsProblem = Problem(mSource, "rewardThresholds", "must be " + list);
            return;
        }
        // Collected in a local array and copied only when each step is good, so one bad step
        // leaves rewardThresholds empty rather than half filled.
        std::array<int, REWARD_STEP_COUNT> thresholds{};
        for (int i = 0; i < REWARD_STEP_COUNT; ++i) {
            const json& step = (*it)[static_cast<std::size_t>(i)];
            // Zero is allowed here, unlike in constellationFoundNeeded. The first bad step ends
            // the reading and is named counting from 1.
            if (!step.is_number_integer() || step.get<long long>() < 0 || step.get<long long>() > CONSTELLATION_COUNT) {
                mVenue.rewardThresholdsProblem =
                    Problem(mSource, "rewardThresholds",
                            "step " + std::to_string(i + 1) + " must be a find count from 0 to " +
                                std::to_string(CONSTELLATION_COUNT));
                return;
            }
            thresholds[static_cast<std::size_t>(i)] = step.get<int>();
        }
        mVenue.rewardThresholds = thresholds;
    }

    void ReadSnowflakeCooldown() {
        const auto it = mJson.find("snowflakeCooldownSeconds");
        if (it == mJson.end()) return;  // the default
        // Whole and fractional numbers both pass. The upper limit is 366 days, or 31,622,400
        // seconds, and it is compared as a double before the value is narrowed to float.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0 ||
            it->get<double>() > 366.0 * 24 * 3600)
            mVenue.snowflakeCooldownProblem =
                Problem(mSource, "snowflakeCooldownSeconds", "must be a number of seconds above 0 and at most a year");
        else
            mVenue.snowflakeCooldownSeconds = it->get<float>();
    }

    void ReadExtraChanceMinimumFinds() {
        const auto it = mJson.find("extraChanceMinimumFinds");
        if (it == mJson.end()) return;  // the default: an extra chance whatever the finds
        // Zero is a valid setting, so the lower bound differs from the contest's find count, which
        // starts at 1.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= CONSTELLATION_COUNT)
            mVenue.extraChanceMinimumFinds = it->get<int>();
        else
            mVenue.extraChanceMinimumFindsProblem = Problem(
                mSource, "extraChanceMinimumFinds", "must be a find count from 0 to " + std::to_string(CONSTELLATION_COUNT));
    }

    void ReadGuidance() {
        const auto it = mJson.find("guidance");
        if (it == mJson.end()) return;  // the default
        // Only a JSON boolean counts; 1 or "true" is reported and leaves guidance on.
        if (it->is_boolean()) mVenue.guidance = it->get<bool>();
        else mVenue.guidanceProblem = Problem(mSource, "guidance", "must be true or false");
    }

private:
    // The contest value aKey; a missing one is a problem unless the contest is off anyway.
    const json* Find(const char* aKey, const std::string& aWhat) {
        const auto it = mJson.find(aKey);
        // Points into the parsed JSON, so it stays valid only while that object lives unchanged.
        if (it != mJson.end()) return &*it;
        // This test is why the caller has to settle noContest before it asks for the other values.
        if (!mVenue.noContest) Contest(aKey, "is missing: it must be " + aWhat);
        return nullptr;
    }

    void Contest(const std::string& aKey, const std::string& aWhat) {
        mVenue.contestProblems.push_back(Problem(mSource, aKey, aWhat));
    }

    void ReadContestUrl(const json& aValue) {
        if (!aValue.is_string()) return Contest("contestUrl", "must be a web address (https://...)");
        const std::string address = aValue.get<std::string>();
        if (const std::string problem = WebAddressProblem(address); !problem.empty())
            return Contest("contestUrl", problem);
        // Runs after the address check, on which its query walk relies. An address that already
        // held such a value would end up with it twice.
        if (const std::string added = AddedQueryName(address); !added.empty())
            return Contest("contestUrl", "must not hold a \"" + added +
                                             "=\" value: the game adds UID and CHANCE to the address itself");
        mVenue.contestUrl = address;
    }

    // A day that exists in some year (29 February included).
    void ReadDay(const json& aContest, const char* aKey, Month_Day& aDay) {
        // February has 29 days because the setting carries no year to check against.
        static constexpr int DAYS_IN_MONTH[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const std::string what = "a day of the year such as {\"month\": 12, \"day\": 1}";
        const auto it = aContest.find(aKey);
        if (it == aContest.end()) return Contest(aKey, "is missing: it must be " + what);
        // A value that is not an object gives end() for both, so the one test below refuses it
        // together with an object that lacks a key.
        const auto month = it->is_object() ? it->find("month") : it->end();
        const auto day = it->is_object() ? it->find("day") : it->end();
        if (month == it->end() || day == it->end() || !month->is_number_integer() || !day->is_number_integer())
            return Contest(aKey, "must be " + what);
        const long long m = month->get<long long>();
        const long long d = day->get<long long>();
        // The month is checked before it indexes the table, and || keeps that order. Month 2 with
        // day 30 is refused because 30 is above DAYS_IN_MONTH[1], which is 29.
        if (m < 1 || m > 12 || d < 1 || d > DAYS_IN_MONTH[m - 1])
            return Contest(aKey,
                           "is no day of the year (month " + std::to_string(m) + ", day " + std::to_string(d) + ")");
        // Both parts are written only after all checks, so a refused day leaves aDay as it was.
        aDay.month = static_cast<int>(m);
        aDay.day = static_cast<int>(d);
    }

    // The reader owns nothing: the JSON, the source name and the venue must outlive it, as they do
    // in ParseVenue.
    const json& mJson;
    const std::string& mSource;
    Venue& mVenue;
};

}  // namespace

// Checks the bytes first, then the scheme, then the host, and returns the first problem found. An
// empty text passes the byte loop and is refused by the scheme test.
std::string WebAddressProblem(std::string_view aText) {
    for (std::size_t i = 0; i < aText.size(); ++i) {
        const auto byte = static_cast<unsigned char>(aText[i]);
        // A "%" needs two hex digits after it. In "a%2" the "%" is at index 1 and 1 + 2 reaches
        // the size 3, so it is refused before the missing digit is read.
        const bool badEscape =
            byte == '%' && (i + 2 >= aText.size() || !IsHex(aText[i + 1]) || !IsHex(aText[i + 2]));
        if (IsAddressByte(byte) && !badEscape) continue;
        // Room for the longest form, a backslash, "x" and two hex digits, with its terminator.
        char shown[8];
        // Spaces, control characters and bytes from 0x7F up are shown as hex so that the message
        // stays readable: a space appears as \x20.
        if (byte > ' ' && byte < 0x7F) std::snprintf(shown, sizeof shown, "\"%c\"", byte);
        else std::snprintf(shown, sizeof shown, "\\x%02X", byte);
        return "must be a web address of printable ASCII without spaces or control characters "
               "(others percent-encoded): it holds " +
               std::string(shown) + " at byte " + std::to_string(i + 1);
    }
    constexpr std::string_view HTTPS = "https://";
    // Tested before the general scheme check so that plain http gets the message that explains the
    // refusal.
    if (aText.rfind("http://", 0) == 0)
        return "must be an https:// address: over http:// the address and what the game adds to it travel in clear";
    if (aText.rfind(HTTPS, 0) != 0) return "must be an https:// address";
    // The byte check lets "#" through as a delimiter, so it has to be refused here.
    if (aText.find('#') != std::string_view::npos) return "must not hold a \"#\"";
    // The host part ends at the first "/" or "?", or at the end of the text: "host:8080/a" leaves
    // "host:8080" to check.
    const std::size_t end = aText.find_first_of("/?", HTTPS.size());
    const std::string_view authority = aText.substr(HTTPS.size(), end == std::string_view::npos ? end : end - HTTPS.size());
    if (!IsHostAndPort(authority)) return "must name a host after \"https://\" (a name or address, and a port if any)";
    return {};
}

Venue LoadVenue(const std::filesystem::path& aContentDir) {
    const std::filesystem::path path = aContentDir / "venue.json";
    std::vector<std::uint8_t> bytes;
    // The file layer's error becomes the std::runtime_error that callers of LoadVenue are
    // promised, with the path in it.
    try {
        bytes = eng::FileSystem::Native().ReadAll(path.string());
    } catch (const eng::FileError& e) {
        throw std::runtime_error("cannot read " + path.string() + ": " + e.Code().message());
    }
    return ParseVenue(std::string(bytes.begin(), bytes.end()), path.string());
}

Venue ParseVenue(std::string_view aText, const std::string& aSource) {
    json file;
    try {
        // The parser's exceptions are rethrown with the source's name in front, so bad JSON
        // reaches callers as the same type as a bad address.
        file = json::parse(aText);
    } catch (const json::exception& e) {
        throw std::runtime_error(aSource + ": " + e.what());
    }
    if (!file.is_object()) throw std::runtime_error(aSource + ": must hold one JSON object");
    Venue venue;
    // Comes before the optional settings: without an address nothing else of the file is used.
    venue.address = ReadVenueAddress(file, aSource);
    SettingsReader reader(file, aSource, venue);
    reader.ReadContest();
    reader.ReadRewardThresholds();
    reader.ReadSnowflakeCooldown();
    reader.ReadExtraChanceMinimumFinds();
    reader.ReadGuidance();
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
