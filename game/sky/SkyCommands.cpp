#include "game/sky/SkyCommands.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/World.h"

namespace game {
namespace {

std::optional<float> ParseFloat(const std::string& aText) {
    float value = 0;
    const char* end = aText.data() + aText.size();
    auto [ptr, ec] = std::from_chars(aText.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The optional SECONDS argument at aIndex: a number of zero or more.
std::optional<float> ParseSeconds(const eng::ScriptCommand& aCommand, std::size_t aIndex) {
    if (aCommand.args.size() <= aIndex) return DEFAULT_TURN_SECONDS;
    const auto seconds = ParseFloat(aCommand.args[aIndex]);
    if (!seconds || *seconds < 0) return std::nullopt;
    return seconds;
}

// Turns the phone and waits until it has arrived.
eng::ScriptStep Turn(eng::World& aWorld, float aElevation, float aBearing, float aSeconds) {
    if (!aWorld.GetGyroscope().IsPresent()) return eng::ScriptStep::Fail("this device has no gyroscope to turn");
    eng::SimulatedPhone& phone = aWorld.GetSimulatedPhone();
    phone.LookAt(aElevation, aBearing, aSeconds);
    return eng::ScriptStep::WaitUntil([&phone] { return !phone.IsTurning(); });
}

}  // namespace

void RegisterSkyCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    eng::World* world = &aWorld;
    aRunner.AddCommand("look", 2, 3, "look ELEVATION BEARING [SECONDS]", [world](const eng::ScriptCommand& c) {
        const auto elevation = ParseFloat(c.args[0]);
        const auto bearing = ParseFloat(c.args[1]);
        const auto seconds = ParseSeconds(c, 2);
        if (!elevation || *elevation < -90 || *elevation > 90)
            return eng::ScriptStep::Fail("look needs an elevation from -90 to 90 degrees");
        if (!bearing) return eng::ScriptStep::Fail("look needs a bearing in degrees");
        if (!seconds) return eng::ScriptStep::Fail("look needs a number of seconds >= 0");
        return Turn(*world, *elevation, *bearing, *seconds);
    });
}

}  // namespace game
