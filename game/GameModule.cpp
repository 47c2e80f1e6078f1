#include "game/GameModule.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EngineTypes.h"
#include "game/events/EventManager.h"
#include "game/log/LogRegistration.h"
#include "game/save/SaveManager.h"
#include "game/screens/ScreenRegistration.h"
#include "game/sky/CamConstellationDetection.h"
#include "game/sky/Constellation.h"
#include "game/sky/ConstellationFigure.h"
#include "game/sky/ConstellationFigureView.h"
#include "game/sky/ConstellationSpawner.h"
#include "game/sky/GyroCamera.h"
#include "game/sky/GyroContainer.h"
#include "game/sky/GyroControl.h"
#include "game/sky/SkyCommands.h"
#include "game/sky/SkyStation.h"
#include "game/sky/SkyStationData.h"
#include "game/ui/UiRegistration.h"

namespace game {

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<EventManager>("EventManager");
    registry.Register<SaveManager>("SaveManager");
    RegisterLogTypes();
    RegisterScreenTypes();
    RegisterUiTypes();
    registry.RegisterDataAsset<ConstellationFigure>("ConstellationFigure");
    registry.Register<ConstellationFigureView>("ConstellationFigureView");
    registry.Register<GyroCamera>("GyroCamera");
    registry.Register<GyroControl>("GyroControl");
    registry.Register<GyroContainer>("GyroContainer");
    registry.Register<Constellation>("Constellation");
    registry.Register<ConstellationSpawner>("ConstellationSpawner");
    registry.Register<SkyStation>("SkyStation");
    registry.Register<CamConstellationDetection>("CamConstellationDetection");
    registry.RegisterDataAsset<SkyStationData>("SkyStationData");
}

void RegisterScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    RegisterScreenScriptCommands(aRunner, aWorld);
    RegisterSkyCommands(aRunner, aWorld);
}

}  // namespace game
