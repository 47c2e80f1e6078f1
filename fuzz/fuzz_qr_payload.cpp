// The text a scanned station code carries, through the station name lookup and
// the sky it leads to ("sky STATION" in a world of the shipped content): a
// known name creates that station's sky, anything else an empty one.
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

namespace {
std::unique_ptr<eng::Content> gContent;
std::unique_ptr<eng::World> gWorld;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderrEnabled(false);
    game::RegisterGameTypes();
    gContent = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
    eng::WorldOptions options(gContent.get());
    gWorld = std::make_unique<eng::World>(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    const std::string payload(reinterpret_cast<const char*>(aData), aSize);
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
