/*
 * Fits the camera's picture over the parent's area. OnStart hands the camera's texture to the
 * image once; OnUpdate then waits for a usable picture size and lays the image out again whenever
 * that size changes. The last size fitted is the state that keeps the other frames cheap.
 */
#include "game/camera/CameraFeedImage.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/media/DeviceCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/World.h"

namespace game {

void CameraFeedImage::OnStart() {
    auto* image = GetObject().GetComponent<eng::Image>();
    auto* camera = GetWorld().TryGet<eng::DeviceCamera>();
    if (image && camera) image->SetMainTexture(camera->GetTexture());
}

void CameraFeedImage::OnUpdate() {
    auto* camera = GetWorld().TryGet<eng::DeviceCamera>();
    auto* rect = GetObject().GetComponent<eng::RectTransform>();
    if (!camera || !rect || camera->Width() <= 0 || camera->Height() <= 0) return;
    // Both start at 0, so the first positive size always passes.
    if (camera->Width() == mWidth && camera->Height() == mHeight) return;
    // Authored see-through, so that no empty rectangle shows before the first picture.
    if (auto* image = GetObject().GetComponent<eng::Image>()) image->SetAlpha(1.0f);
    mWidth = camera->Width();
    mHeight = camera->Height();
    const eng::SceneObject* parent = GetObject().GetParent();
    const eng::Rect area = parent ? eng::RectTransform::RectOf(*parent) : eng::RectTransform::RectOf(GetObject());
    // The larger factor covers the area: 640x480 in 1080x1920 gives max(1.6875, 4) = 4, so
    // 2560x1920, with the extra width running over the sides.
    const float scale = std::max(area.width / static_cast<float>(mWidth), area.height / static_cast<float>(mHeight));
    rect->m_AnchorMin = rect->m_AnchorMax = rect->m_Pivot = {0.5f, 0.5f};
    rect->m_AnchoredPosition = {0, 0};
    rect->m_SizeDelta = {static_cast<float>(mWidth) * scale, static_cast<float>(mHeight) * scale};
}

}  // namespace game
