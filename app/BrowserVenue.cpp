/*
 * Puts a venue file delivered with the page in the place of the built-in one, but only after its
 * whole text has passed the parser, so a bad file leaves the built-in one untouched.
 */
#include "app/BrowserVenue.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/backend/browser/BrowserPage.h"
#include "engine/core/Log.h"
#include "game/camera/Venue.h"

namespace app {

void UseServedVenue(const std::filesystem::path& aContentDir) {
    std::ifstream in(SERVED_VENUE_FILE, std::ios::binary);
    // No served file is the ordinary case and is passed over without a message.
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    // The parsed venue is thrown away: parsing serves as the check, and the text itself is what
    // gets copied.
    try {
        (void)game::ParseVenue(text.str(), "venue.json (served beside the page)");
    } catch (const std::exception& e) {
        const std::string message = std::string(e.what()) + ": the built-in venue is used.";
        std::cerr << "error: " << message << "\n";
        eng::page::ShowMessage(message.c_str());
        return;
    }
    std::ofstream out(aContentDir / "venue.json", std::ios::binary | std::ios::trunc);
    out << text.str();
    if (!out) {
        std::cerr << "error: the served venue.json could not take the built-in one's place\n";
        return;
    }
    eng::Log::Info("venue.json served beside the page is used");
}

}  // namespace app
