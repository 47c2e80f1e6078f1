#include "game/GameModule.h"

#include "engine/automation/ScriptRunner.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Game.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/ViewerManager.h"
#include "game/events/EventManager.h"

namespace game {

void RegisterGameTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<Game>("Game");
    registry.Register<EventManager>("EventManager");
    registry.Register<Managers>("Managers");
    registry.Register<GameManager>("GameManager");
    registry.Register<ViewerManager>("ViewerManager");
}

void RegisterScriptCommands(eng::ScriptRunner& aRunner, eng::World&) {
    // Passes when the event bus has dispatched the event since the start.
    aRunner.AddCommand("expect event", 1, 1, "expect event NAME", [](const eng::ScriptCommand& aCommand) {
        const auto event = EGlobalEventFromName(aCommand.args[0]);
        if (!event) return eng::ScriptStep::Fail("there is no event named " + aCommand.args[0]);
        if (EventManager::IsInstantiated() && EventManager::Instance()->HasDispatched(*event))
            return eng::ScriptStep::Done();
        return eng::ScriptStep::Fail("event " + aCommand.args[0] + " has not been dispatched");
    });
}

}  // namespace game
