// The text a scanned code carries: the station-code check against the
// shipped venue address, and the station name through the sky it leads to
// ("sky STATION" in a world of the shipped content): a known name creates that
// station's sky, anything else an empty one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/automation/ScriptRunner.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "game/GameModule.h"
#include "game/base/SkyTypes.h"
#include "game/camera/StationCode.h"
#include "game/camera/Venue.h"

namespace {
std::unique_ptr<eng::Content> gContent;
std::unique_ptr<eng::World> gWorld;
std::string gVenueAddress;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderrEnabled(false);
    game::RegisterGameTypes();
    gContent = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
    gVenueAddress = game::LoadVenue(SKYHUNT_SOURCE_CONTENT).address;
    eng::WorldOptions options(gContent.get());
    gWorld = std::make_unique<eng::World>(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    const std::string payload(reinterpret_cast<const char*>(aData), aSize);
    // A code accepted here is this venue's address, "?", the station's name, then
    // at most a "?" and anything: printing that station's code gives it back.
    if (const auto coded = game::ParseStationCode(payload, gVenueAddress)) {
        const std::string printed = game::StationCodeText(gVenueAddress, *coded);
        if (payload.compare(0, printed.size(), printed) != 0) __builtin_trap();
        if (payload.size() > printed.size() && payload[printed.size()] != '?') __builtin_trap();
        if (game::ParseStationCode(printed, gVenueAddress) != coded) __builtin_trap();
    }
    const auto station = game::StationFromName(payload);
    if (station && game::ToString(*station) != payload) __builtin_trap();  // names are exact
    // One script line: a payload with line breaks or "#" is cut there, as a script would.
    const std::string line = payload.substr(0, payload.find_first_of("\r\n#"));
    eng::ScriptRunner runner(*gWorld);
    game::RegisterScriptCommands(runner, *gWorld);
    std::string error;
    if (!runner.LoadText("sky " + line, "payload", error)) return 0;  // empty or several words
    for (int frame = 0; frame < 3 && !runner.IsFinished(); ++frame) {
        runner.Tick();
        gWorld->Frame();
    }
    return 0;
}
