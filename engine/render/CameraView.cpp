/*
 * Converts between world points and screen pixels for one camera. Project turns a point into
 * camera space with the inverse rotation and scales it by a focal length in pixels; ScreenToWorld
 * undoes the same steps. Perspective and orthographic views share this path and differ only in
 * whether depth enters the scale.
 */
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
    // The clamp keeps the tangent below finite and above zero; at 180 degrees the half angle would
    // be a right angle.
    const float fov = std::clamp(aFieldOfView, 1.0f, 179.0f) * 3.14159265f / 180.0f;
    // A screen 1080 pixels high at 90 degrees gives 540 / tan(45°) = 540 pixels per unit at depth
    // 1.
    mFocal = aScreen.y * 0.5f / std::tan(fov * 0.5f);
}

CameraView CameraView::Orthographic(Vector3 aPosition, Quaternion aRotation, float aHalfHeight, Vector2 aScreen) {
    // The 60 and 0 only satisfy the constructor; the focal length and near plane they lead to are
    // replaced below.
    CameraView view(aPosition, aRotation, 60, 0, aScreen);
    view.mOrthographic = true;
    view.mNear = -1e30f;  // nothing is behind an orthographic camera's plane of view
    // A half height of 5 on a screen 1080 pixels high gives 108 pixels per unit.
    view.mFocal = aScreen.y * 0.5f / std::max(aHalfHeight, 1e-4f);
    return view;
}

CameraView::CameraView(const Camera& aCamera, Vector2 aScreen)
    : CameraView(aCamera.m_Orthographic
                     ? Orthographic(aCamera.GetObject().GetPosition(), aCamera.GetObject().GetRotation(),
                                    aCamera.m_OrthographicSize, aScreen)
                     : CameraView(aCamera.GetObject().GetPosition(), aCamera.GetObject().GetRotation(),
                                  aCamera.m_FieldOfView, aCamera.m_NearClip, aScreen)) {}

bool CameraView::Project(Vector3 aWorld, Vector2& aPixel, float& aDepth) const {
    const Vector3 v = mInverse * (aWorld - mPosition);
    // Written before the near test, so the caller gets the depth even when the result is false;
    // aPixel is then left as it was.
    aDepth = v.z;
    // In perspective mNear is at least 1e-4, so this test also keeps the division below away from
    // zero.
    if (v.z < mNear) return false;
    const float k = mOrthographic ? mFocal : mFocal / v.z;
    aPixel = {mScreen.x * 0.5f + v.x * k, mScreen.y * 0.5f - v.y * k};
    return true;
}

Vector3 CameraView::ScreenToWorld(Vector2 aPixel, float aDepth) const {
    const float k = mOrthographic ? 1.0f / mFocal : aDepth / mFocal;
    const Vector3 v{(aPixel.x - mScreen.x * 0.5f) * k, (mScreen.y * 0.5f - aPixel.y) * k, aDepth};
    return mPosition + mRotation * v;
}

}  // namespace eng
