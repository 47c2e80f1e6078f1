#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace eng {

CameraView::CameraView(Vector3 aPosition, Quaternion aRotation, float aFieldOfView, float aNearClip, Vector2 aScreen)
    : mPosition(aPosition),
      mRotation(aRotation),
      mInverse(aRotation.Normalized().Inverse()),
      mNear(std::max(aNearClip, 1e-4f)),
      mScreen(aScreen) {
    const float fov = std::clamp(aFieldOfView, 1.0f, 179.0f) * 3.14159265f / 180.0f;
    mFocal = aScreen.y * 0.5f / std::tan(fov * 0.5f);
}

CameraView::CameraView(const Camera& aCamera, Vector2 aScreen)
    : CameraView(aCamera.GetObject().GetPosition(), aCamera.GetObject().GetRotation(), aCamera.m_FieldOfView,
                 aCamera.m_NearClip, aScreen) {}

bool CameraView::Project(Vector3 aWorld, Vector2& aPixel, float& aDepth) const {
    const Vector3 v = mInverse * (aWorld - mPosition);
    aDepth = v.z;
    if (v.z < mNear) return false;
    aPixel = {mScreen.x * 0.5f + v.x * mFocal / v.z, mScreen.y * 0.5f - v.y * mFocal / v.z};
    return true;
}

Vector3 CameraView::ScreenToWorld(Vector2 aPixel, float aDepth) const {
    const Vector3 v{(aPixel.x - mScreen.x * 0.5f) * aDepth / mFocal, (mScreen.y * 0.5f - aPixel.y) * aDepth / mFocal,
                    aDepth};
    return mPosition + mRotation * v;
}

}  // namespace eng
