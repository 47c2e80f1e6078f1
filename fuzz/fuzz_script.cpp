// The automation script parser on arbitrary text, with every command of the
// game known. A script that does not parse must say so, never crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/automation/ScriptRunner.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "game/GameModule.h"

namespace {
eng::World* gWorld = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderrEnabled(false);
    game::RegisterGameTypes();
    gWorld = new eng::World();  // kept for the whole run: the runner only needs one to exist
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
    eng::ScriptRunner runner(*gWorld);
    game::RegisterScriptCommands(runner, *gWorld);
    std::string error;
    const bool loaded = runner.LoadText(std::string_view(reinterpret_cast<const char*>(aData), aSize), "fuzz", error);
    if (!loaded && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
