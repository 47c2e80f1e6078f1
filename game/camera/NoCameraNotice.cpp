/*
 * Shows or hides the notice object on each update, from the state of the device camera.
 */
#include "game/camera/NoCameraNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/media/DeviceCamera.h"
#include "engine/world/World.h"

namespace game {

void NoCameraNotice::OnUpdate() {
    eng::SceneObject* notice = m_Notice.Get();
    if (!notice) return;
    const eng::DeviceCamera* camera = GetWorld().TryGet<eng::DeviceCamera>();
    const bool show = !camera || (camera->IsWanted() && !camera->IsPlaying());
    // SetActive is called only on a change.
    if (notice->IsActiveSelf() != show) notice->SetActive(show);
}

}  // namespace game
