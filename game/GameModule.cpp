#include "game/GameModule.h"

#include "engine/automation/ScriptRunner.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/world/EngineTypes.h"
#include "engine/web/WebSystems.h"
#include "game/audio/AudioRegistration.h"
#include "game/camera/CameraRegistration.h"
#include "game/flow/Game.h"
#include "game/flow/GameManager.h"
#include "game/flow/Managers.h"
#include "game/sky/SpriteMaps.h"
#include "game/sky/StationMap.h"
#include "game/flow/ViewerManager.h"
#include "game/events/EventManager.h"
#include "game/hunt/HuntRegistration.h"
#include "game/log/LogRegistration.h"
#include "game/menus/PopupRegistration.h"
#include "game/menus/TitleLoadingScreen.h"
#include "game/save/SaveManager.h"
#include "game/screens/ScreenRegistration.h"
#include "game/sky/CamConstellationDetection.h"
#include "game/sky/ClickParticlesManager.h"
#include "game/sky/EdgeDetectEffect.h"
#include "game/sky/SkyDomeColor.h"
#include "game/sky/SkyDomeParallaxeEffect.h"
#include "game/sky/contourline.h"
#include "game/sky/stars.h"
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
namespace {

void RegisterEventCommands(eng::ScriptRunner& aRunner) {
    // Passes when the event bus has dispatched the event since the start.
    aRunner.AddCommand("expect event", 1, 1, "expect event NAME", [](const eng::ScriptCommand& aCommand) {
        const auto event = EGlobalEventFromName(aCommand.args[0]);
        if (!event) return eng::ScriptStep::Fail("there is no event named " + aCommand.args[0]);
        if (EventManager::IsInstantiated() && EventManager::Instance()->HasDispatched(*event))
            return eng::ScriptStep::Done();
        return eng::ScriptStep::Fail("event " + aCommand.args[0] + " has not been dispatched");
    });
}

}  // namespace

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<Game>("Game");
    registry.Register<EventManager>("EventManager");
    registry.Register<Managers>("Managers");
    registry.Register<GameManager>("GameManager");
    registry.Register<ViewerManager>("ViewerManager");
    registry.Register<SaveManager>("SaveManager");
    RegisterAudioTypes();
    RegisterLogTypes();
    RegisterScreenTypes();
    registry.Register<TitleLoadingScreen>("TitleLoadingScreen");
    RegisterUiTypes();
    RegisterHuntTypes();
    RegisterPopupTypes();
    RegisterCameraTypes();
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
    registry.Register<SkyDomeColor>("SkyDomeColor");
    registry.Register<SkyDomeParallaxeEffect>("SkyDomeParallaxeEffect");
    registry.Register<stars>("stars");
    registry.Register<contourline>("contourline");
    registry.Register<EdgeDetectEffect>("EdgeDetectEffect");
    registry.Register<ClickParticlesManager>("ClickParticlesManager");
    registry.RegisterDataAsset<StationMap>("StationMap");
    registry.RegisterDataAsset<SpriteFoundMap>("SpriteFoundMap");
    registry.RegisterDataAsset<SpriteHiddenMap>("SpriteHiddenMap");
    registry.RegisterDataAsset<SpriteSnowFlakeMap>("SpriteSnowFlakeMap");
}

void RegisterScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    RegisterEventCommands(aRunner);
    RegisterScreenScriptCommands(aRunner, aWorld);
    RegisterSkyCommands(aRunner, aWorld,
                        [] { return Game::IsInstantiated() ? Game::Instance()->GetStationMap() : nullptr; });
    RegisterCameraScriptCommands(aRunner, aWorld);
    eng::RegisterWebScriptCommands(aRunner, aWorld);
    RegisterAudioScriptCommands(aRunner, aWorld);
}

}  // namespace game
