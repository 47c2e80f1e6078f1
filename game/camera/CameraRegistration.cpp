#include "game/camera/CameraRegistration.h"

#include "engine/world/World.h"
#include "engine/media/DeviceCamera.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/QrEncoder.h"
#include "engine/render/PlaneRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/camera/CamTexture.h"
#include "game/camera/DeviceCameraController.h"
#include "game/camera/NoCameraNotice.h"
#include "game/camera/PlaneResizer.h"

namespace game {

void RegisterCameraTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<eng::PlaneRenderer>("PlaneRenderer");
    registry.Register<eng::QrEncoder>("QrEncoder");
    registry.Register<DeviceCameraController>("DeviceCameraController");
    registry.Register<CamTexture>("CamTexture");
    registry.Register<NoCameraNotice>("NoCameraNotice");
    registry.Register<PlaneResizer>("PlaneResizer");
}

void RegisterCameraScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    if (aWorld.TryGet<eng::DeviceCamera>()) eng::RegisterCameraScriptCommands(aRunner, aWorld);
}

}  // namespace game
