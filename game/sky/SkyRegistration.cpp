/*
 * Enters the sky's types in the registry that eng::ComponentRegistry::Get() returns: scene
 * components go through Register, authored data through RegisterDataAsset. Both calls take nothing
 * but the type, so a new sky class needs its header included here and a line in the function
 * below, with the call that fits its base class.
 */
#include "game/sky/SkyRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/sky/CamConstellationDetection.h"
#include "game/sky/ClickParticlesManager.h"
#include "game/sky/Constellation.h"
#include "game/sky/ConstellationFigure.h"
#include "game/sky/ConstellationFigureView.h"
#include "game/sky/ConstellationSpawner.h"
#include "game/sky/EdgeDetectEffect.h"
#include "game/sky/GyroCamera.h"
#include "game/sky/GyroContainer.h"
#include "game/sky/GyroControl.h"
#include "game/sky/Lines.h"
#include "game/sky/SkyDomeColor.h"
#include "game/sky/SkyDomeParallaxeEffect.h"
#include "game/sky/SkyStation.h"
#include "game/sky/SkyStationData.h"
#include "game/sky/SpriteMaps.h"
#include "game/sky/StationMap.h"
#include "game/sky/contourline.h"
#include "game/sky/stars.h"

namespace game {

void RegisterSkyTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.RegisterDataAsset<ConstellationFigure>();
    registry.Register<ConstellationFigureView>();
    registry.Register<GyroCamera>();
    registry.Register<GyroControl>();
    registry.Register<GyroContainer>();
    registry.Register<Constellation>();
    registry.Register<ConstellationSpawner>();
    registry.Register<SkyStation>();
    registry.Register<CamConstellationDetection>();
    // Derives from eng::DataAsset, not eng::Component; StationMap, registered further down, holds
    // pointers to it.
    registry.RegisterDataAsset<SkyStationData>();
    registry.Register<SkyDomeColor>();
    registry.Register<SkyDomeParallaxeEffect>();
    registry.Register<stars>();
    registry.Register<contourline>();
    registry.Register<EdgeDetectEffect>();
    registry.Register<Lines>();
    registry.Register<ClickParticlesManager>();
    registry.RegisterDataAsset<StationMap>();
    // These three add nothing to SpriteMap, yet each is a distinct type and takes its own
    // registration.
    registry.RegisterDataAsset<SpriteFoundMap>();
    registry.RegisterDataAsset<SpriteHiddenMap>();
    registry.RegisterDataAsset<SpriteSnowFlakeMap>();
}

}  // namespace game
