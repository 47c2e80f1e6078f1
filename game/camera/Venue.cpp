#include "game/camera/Venue.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace game {

Venue LoadVenue(const std::filesystem::path& aContentDir) {
    const std::filesystem::path path = aContentDir / "venue.json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParseVenue(text.str(), path.string());
}

Venue ParseVenue(std::string_view aText, const std::string& aSource) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(aText);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(aSource + ": " + e.what());
    }
    Venue venue;
    const auto it = json.find("venueAddress");
    if (it == json.end() || !it->is_string() || it->get<std::string>().empty())
        throw std::runtime_error(aSource + ": \"venueAddress\" must be the venue's web address");
    venue.address = it->get<std::string>();
    if (venue.address.find('?') != std::string::npos)
        throw std::runtime_error(aSource + ": \"venueAddress\" must not hold a \"?\" (it separates the station name)");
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
