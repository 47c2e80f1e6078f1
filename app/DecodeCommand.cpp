/*
 * Reads the QR codes in each given picture and prints a JSON line for it, with the codes' texts
 * and the station they stand for at this venue. The venue is loaded first, because its address
 * decides which texts count as station codes.
 */
#include "app/DecodeCommand.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/media/PictureFile.h"
#include "engine/media/QrReader.h"
#include "game/camera/StationCode.h"
#include "game/camera/Venue.h"

namespace app {

int RunDecode(const DecodeOptions& aOptions, std::ostream& aOut) {
    const auto venue = game::LoadVenueOrReport(aOptions.contentDir);
    if (!venue) return 1;
    int status = 0;
    eng::QrReadOptions options;
    options.tryHarder = true;  // a tool: accuracy over speed
    for (const std::string& file : aOptions.files) {
        nlohmann::json line;
        line["file"] = file;
        std::string error;
        auto picture = eng::LoadPicture(file, error);
        if (!picture) {
            line["error"] = error;
            // A picture that cannot be loaded marks the run as failed, but the loop goes on, so
            // the others still get their lines.
            status = 1;
        } else {
            nlohmann::json texts = nlohmann::json::array();
            // Stays null until a text parses as a station code. The first one found is kept; later
            // codes add only their texts, and "valid" follows from this value.
            nlohmann::json station = nullptr;
            for (const auto& found : eng::ReadQrCodes(*picture, options)) {
                texts.push_back(found.text);
                if (const auto parsed = game::ParseStationCode(found.text, venue->address); parsed && station.is_null())
                    station = std::string(game::StationNames()[static_cast<std::size_t>(*parsed)]);
            }
            line["texts"] = std::move(texts);
            line["valid"] = !station.is_null();
            line["station"] = std::move(station);
        }
        // File names need not be UTF-8: shown with replacement characters.
        aOut << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
    return status;
}

}  // namespace app
