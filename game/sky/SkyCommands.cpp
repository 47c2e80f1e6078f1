/*
 * Registers the look, aim and sky script commands. The first two end in Turn, which moves the
 * simulated phone and holds the script until it has arrived; aim first works out the direction
 * from the target's position. The sky command checks the station, loads the scene if needed and
 * swaps the skies in CreateSky. Bad arguments come back as a failed step with a message, before
 * the phone or the sky is touched.
 */
#include "engine/core/CharConv.h"
#include "game/sky/SkyCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/device/Gyroscope.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Content.h"
#include "engine/world/World.h"
#include "game/sky/StationMap.h"
#include "game/sky/Constellation.h"
#include "game/sky/GyroCamera.h"
#include "game/sky/SkyStation.h"
#include "game/sky/SkyStationData.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>



namespace game {
namespace {

// Accepts the text only if the whole of it is one finite number: 12.5 passes, 12abc does not,
// because parsing stops before the end.
std::optional<float> ParseFloat(const std::string& aText) {
    float value = 0;
    const char* end = aText.data() + aText.size();
    auto [ptr, ec] = eng::FromChars(aText.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The optional SECONDS argument at aIndex: a number of zero or more.
std::optional<float> ParseSeconds(const eng::ScriptCommand& aCommand, std::size_t aIndex) {
    // A missing argument means the default; one that is unreadable or negative gives no value,
    // which the commands report as a failure.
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
    // The condition holds a reference to the phone, so the phone has to outlive the wait.
    return eng::ScriptStep::WaitUntil([&phone] { return !phone.IsTurning(); });
}

// The station data of the game's station map; without a running game (a
// bare sky scene), the content's data/stations/<station>.
SkyStation::StationDataLookup StationDataOf(eng::World& aWorld, const StationMapSource& aStationMap) {
    // The source is called anew each time, so a map that appears after registration is still used.
    return SkyStation::StationDataIn(aStationMap ? aStationMap() : nullptr, aWorld.GetContent());
}

// Why the station cannot be opened, or "" when it can.
std::string CheckStation(eng::World& aWorld, const std::string& aStation, const StationMapSource& aStationMap) {
    const std::optional<EStation> station = StationFromName(aStation);
    if (!station) return "no station is named '" + aStation + "' (station1 to station9)";
    const SkyStationData* data = StationDataOf(aWorld, aStationMap)(*station);
    // Either condition would make CreateStationSky return null. Testing them here catches that
    // while the old sky still stands.
    if (!data || !data->skyStationTemplate) return aStation + " has no sky in the station map";
    return "";
}

// Replaces whatever sky there is with the station's.
eng::ScriptStep CreateSky(eng::World& aWorld, const std::string& aStation, const StationMapSource& aStationMap) {
    // Checked before the open sky is touched: a bad name leaves it as it is.
    if (const std::string problem = CheckStation(aWorld, aStation, aStationMap); !problem.empty())
        return eng::ScriptStep::Fail(problem);
    // Activation comes before the old sky is destroyed, so a scene that is not loaded leaves that
    // sky in place.
    if (!aWorld.SetActiveScene(SKY_SCENE)) return eng::ScriptStep::Fail(std::string(SKY_SCENE) + " is not loaded");
    // At once: the new sky's slots start this frame and must not meet the old sky.
    for (SkyStation* old : aWorld.FindObjectsOfType<SkyStation>(true)) aWorld.DestroyImmediate(&old->GetObject());
    // This also fails when the template's root object carries no SkyStation.
    if (!SkyStation::CreateStationSky(aStation, StationDataOf(aWorld, aStationMap)))
        return eng::ScriptStep::Fail(aStation + " could not be opened");
    // Its slots create their constellations when they first run, in this frame.
    const std::int64_t created = aWorld.GetTime().frameCount;
    eng::World* world = &aWorld;
    // A sky created in frame 120 lets the script go on from frame 121, when its constellations
    // exist and aim can find them.
    return eng::ScriptStep::WaitUntil([world, created] { return world->GetTime().frameCount > created; });
}

// Returns the first unrevealed constellation of exactly this name. A revealed one is only
// remembered as a fallback, since the same name may turn up again later in the list; null means
// there is no match at all.
Constellation* FindInSky(eng::World& aWorld, const std::string& aName) {
    Constellation* found = nullptr;
    for (SkyStation* sky : aWorld.FindObjectsOfType<SkyStation>())
        for (const eng::Ref<Constellation>& ref : sky->GetConstellationList()) {
            Constellation* c = ref.Get();
            if (!c || ToString(c->GetConstellation()) != aName) continue;
            if (!c->IsRevealed()) return c;
            if (!found) found = c;
        }
    return found;
}

}  // namespace

// The commands keep a pointer to the world and their own copy of the map source, so the world must
// outlive their use.
void RegisterSkyCommands(eng::ScriptRunner& aRunner, eng::World& aWorld, StationMapSource aStationMap) {
    eng::World* world = &aWorld;
    aRunner.AddCommand("look", 2, 3, "look ELEVATION BEARING [SECONDS]", [world](const eng::ScriptCommand& c) {
        // The first two arguments are read without a size check, relying on the count limits 2 and
        // 3 given above.
        const auto elevation = ParseFloat(c.args[0]);
        const auto bearing = ParseFloat(c.args[1]);
        const auto seconds = ParseSeconds(c, 2);
        // Both ends are allowed: -90 is straight down and 90 straight up.
        if (!elevation || *elevation < -90 || *elevation > 90)
            return eng::ScriptStep::Fail("look needs an elevation from -90 to 90 degrees");
        // Any finite bearing is passed on as it is; 370 is not wrapped here.
        if (!bearing) return eng::ScriptStep::Fail("look needs a bearing in degrees");
        if (!seconds) return eng::ScriptStep::Fail("look needs a number of seconds >= 0");
        return Turn(*world, *elevation, *bearing, *seconds);
    });
    aRunner.AddCommand("aim", 1, 2, "aim NAME [SECONDS]", [world](const eng::ScriptCommand& c) {
        const auto seconds = ParseSeconds(c, 1);
        if (!seconds) return eng::ScriptStep::Fail("aim needs a number of seconds >= 0");
        // Without this check a missing sky would be reported as a missing constellation.
        if (!world->FindObjectOfType<SkyStation>()) return eng::ScriptStep::Fail("there is no sky: use sky STATION first");
        Constellation* target = FindInSky(*world, c.args[0]);
        if (!target) return eng::ScriptStep::Fail(c.args[0] + " is not in the current sky");
        const eng::Collider* shape = target->GetObject().GetComponentInChildren<eng::Collider>();
        // The collider's centre is preferred because it can lie away from the object's own
        // position.
        const eng::Vector3 point = shape ? shape->WorldCenter() : target->GetObject().GetPosition();
        const GyroCamera* camera = world->FindObjectOfType<GyroCamera>();
        // Without a camera the view is taken from the origin. From there a point at (20, 0, 0) is
        // at elevation 0 and bearing 90.
        const eng::Vector3 eye = camera ? camera->GetObject().GetPosition() : eng::Vector3::Zero();
        float elevation = 0, bearing = 0;
        eng::SimulatedPhone::ViewOfDirection(point - eye, elevation, bearing);
        return Turn(*world, elevation, bearing, *seconds);
    });
    aRunner.AddCommand("sky", 1, 1, "sky STATION", [world, aStationMap](const eng::ScriptCommand& c) {
        // Held as a copy, because the waiting step below can run after this handler has returned.
        const std::string station = c.args[0];
        // CreateSky makes the same check, but doing it here as well stops a bad name before a
        // scene load begins.
        if (const std::string problem = CheckStation(*world, station, aStationMap); !problem.empty())
            return eng::ScriptStep::Fail(problem);
        if (world->IsSceneLoaded(SKY_SCENE)) return CreateSky(*world, station, aStationMap);
        auto load = world->LoadSceneAsync(SKY_SCENE);
        if (load->Failed()) return eng::ScriptStep::Fail(std::string(SKY_SCENE) + " could not be loaded");
        // While the load runs this step keeps waiting; afterwards it becomes either a failure or
        // CreateSky's own wait for the next frame.
        return eng::ScriptStep::Wait([world, load, station, aStationMap] {
            if (!load->IsDone()) return eng::ScriptStep::Wait({});
            if (load->Failed()) return eng::ScriptStep::Fail(std::string(SKY_SCENE) + " could not be loaded");
            return CreateSky(*world, station, aStationMap);
        });
    });
}

}  // namespace game
