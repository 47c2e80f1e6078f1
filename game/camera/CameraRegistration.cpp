/*
 * Puts the camera component types into the engine's component registry, and offers the engine's
 * camera script commands to worlds that have a device camera.
 */
#include "game/camera/CameraRegistration.h"

#include "engine/world/World.h"
#include "engine/media/DeviceCamera.h"
#include "engine/media/MediaSystems.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/camera/CamTexture.h"
#include "game/camera/DeviceCameraController.h"
#include "game/camera/NoCameraNotice.h"
#include "game/camera/PlaneResizer.h"
#include "game/camera/QRDecodeTest.h"
#include "game/camera/QRDecoder.h"

namespace game {

void RegisterCameraTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<DeviceCameraController>();
    registry.Register<CamTexture>();
    registry.Register<NoCameraNotice>();
    registry.Register<PlaneResizer>();
    registry.Register<QRDecodeTest>();
    registry.Register<QRDecoder>();
}

void RegisterCameraScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    // Without a device camera in the world no command is added. The eng:: qualifier is needed
    // because this function has the same name.
    if (aWorld.TryGet<eng::DeviceCamera>()) eng::RegisterCameraScriptCommands(aRunner, aWorld);
}

}  // namespace game
