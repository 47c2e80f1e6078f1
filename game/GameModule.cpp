/*
 * Gathers the registration calls of the engine and the game's modules behind two entry points, so
 * that callers need not know the modules. Types are registered once per process, before content
 * loads; script commands go to one runner, before its script loads. The only command defined here
 * checks the event bus; the others come from the modules.
 */
#include "game/GameModule.h"

#include "engine/automation/ScriptRunner.h"
#include "engine/world/EngineTypes.h"
#include "engine/web/WebSystems.h"
#include "game/audio/AudioRegistration.h"
#include "game/camera/CameraRegistration.h"
#include "game/events/EventManager.h"
#include "game/events/EventRegistration.h"
#include "game/flow/FlowRegistration.h"
#include "game/flow/Game.h"
#include "game/hunt/HuntRegistration.h"
#include "game/log/LogRegistration.h"
#include "game/menus/PopupRegistration.h"
#include "game/save/SaveRegistration.h"
#include "game/screens/ScreenRegistration.h"
#include "game/sky/SkyCommands.h"
#include "game/sky/SkyRegistration.h"
#include "game/ui/UiRegistration.h"

namespace game {
namespace {

void RegisterEventCommands(eng::ScriptRunner& aRunner) {
    // Passes when the event bus has dispatched the event since the start.
    aRunner.AddCommand("expect event", 1, 1, "expect event NAME", [](const eng::ScriptCommand& aCommand) {
        // A misspelt name gets its own failure message, so it is not mistaken for an event that
        // never came.
        const auto event = EGlobalEventFromName(aCommand.args[0]);
        if (!event) return eng::ScriptStep::Fail("there is no event named " + aCommand.args[0]);
        // With no event bus, && skips Instance() and the step fails as not dispatched. Nothing
        // waits here: the event must already have happened when the script reaches this line.
        if (EventManager::IsInstantiated() && EventManager::Instance()->HasDispatched(*event))
            return eng::ScriptStep::Done();
        return eng::ScriptStep::Fail("event " + aCommand.args[0] + " has not been dispatched");
    });
}

}  // namespace

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    RegisterFlowTypes();
    RegisterEventTypes();
    RegisterSaveTypes();
    RegisterAudioTypes();
    RegisterLogTypes();
    RegisterScreenTypes();
    RegisterUiTypes();
    RegisterHuntTypes();
    RegisterPopupTypes();
    RegisterCameraTypes();
    RegisterSkyTypes();
}

// The fuzz targets build a new runner for each input and call this again for each one.
void RegisterScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    RegisterEventCommands(aRunner);
    RegisterScreenScriptCommands(aRunner, aWorld);
    // The station map is looked up when the lambda is called, not now, since a Game need not exist
    // at registration; without one the result is null.
    RegisterSkyCommands(aRunner, aWorld,
                        [] { return Game::IsInstantiated() ? Game::Instance()->GetStationMap() : nullptr; });
    RegisterCameraScriptCommands(aRunner, aWorld);
    eng::RegisterWebScriptCommands(aRunner, aWorld);
    RegisterAudioScriptCommands(aRunner, aWorld);
}

}  // namespace game
