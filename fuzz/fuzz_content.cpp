// The content loader on arbitrary JSON text. The first character picks the kind
// of asset the rest is read as: t(emplate), s(cene), d(ata asset),
// l(ocalization table) or v(enue settings). Content mistakes must end in a
// ContentError (the venue file's in a runtime_error naming it), which the game
// reports at start-up; anything else escaping is a crash of the game.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "game/GameModule.h"
#include "game/camera/Venue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderrEnabled(false);
    game::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    if (aSize == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(aData) + 1, aSize - 1);
    eng::Content content;
    try {
        switch (aData[0]) {
        case 't': content.AddTemplate("templates/Fuzzed", text); break;
        case 's': content.AddScene("Fuzzed", text); break;
        case 'd': content.AddData("data/Fuzzed", text); break;
        case 'l': content.GetLocalization().LoadTable("xx", "loc/xx.json", text); return 0;
        case 'v':
            try {
                // What is read is a usable address; a contest that runs has a good page address.
                const game::Venue venue = game::ParseVenue(text, "venue.json");
                if (venue.address.empty() || !game::WebAddressProblem(venue.address).empty()) __builtin_trap();
                if (venue.ContestRuns() && !game::WebAddressProblem(venue.contestUrl).empty()) __builtin_trap();
            } catch (const std::runtime_error&) {
            }
            return 0;
        default: return 0;
        }
        content.Validate();
    } catch (const eng::ContentError&) {
    }
    return 0;
}
