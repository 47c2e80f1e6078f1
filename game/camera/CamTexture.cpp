/*
 * Starts the device camera at the screen's size and puts its texture on the plane once it reports
 * playing. OnStart requests the size before Play, then starts a routine that sets the temporary
 * picture and checks the camera frame by frame. Placing goes through the inherited PlaceAtStart,
 * which PlaneResizer shares without using a camera.
 */
#include "game/camera/CamTexture.h"

#include "engine/core/SceneObject.h"
#include "engine/world/World.h"
#include "engine/device/Device.h"
#include "engine/media/DeviceCamera.h"
#include "engine/render/PlaneRenderer.h"
#include "game/camera/PlaneResizer.h"

namespace game {

eng::DeviceCamera* CamTexture::camTexture() const { return GetWorld().TryGet<eng::DeviceCamera>(); }

void CamTexture::OnStart() {
    const eng::Device* device = FindDevice();
    const int screenWidth = device ? device->ScreenWidth() : 0, screenHeight = device ? device->ScreenHeight() : 0;
    height = 2 * OrthographicSize();
    // Size 5 on a 1080x1920 screen gives height 10 and width 10 * 1080 / 1920 = 5.625; without a
    // screen height the plane counts as square.
    width = screenHeight > 0 ? height * static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : height;
    if (eng::DeviceCamera* camera = camTexture()) {
        camera->RequestSize(screenWidth, screenHeight);
        camera->Play();
    }
    StartRoutine(ShowCameraWhenPlaying());
    PlaceAtStart(DISTANCE);
}

eng::Routine CamTexture::ShowCameraWhenPlaying() {
    auto* plane = GetObject().GetComponent<eng::PlaneRenderer>();
    if (plane) {
        plane->m_Picture = tempTexture;
        plane->SetMainTexture(nullptr);
    }
    for (;;) {
        // Looked up again after each wait, so no camera pointer is held across frames.
        eng::DeviceCamera* camera = camTexture();
        if (camera && camera->IsPlaying()) {
            if (plane) plane->SetMainTexture(camera->GetTexture());
            co_return;
        }
        co_await eng::WaitNextFrame{};
    }
}

void CamTexture::OnDestroy() {
    if (eng::DeviceCamera* camera = camTexture()) camera->Stop();
}

void PlaneResizer::OnStart() {
    height = 2 * OrthographicSize();
    PlaceAtStart(DISTANCE);
}

}  // namespace game
