#pragma once
// One camera's view of the screen: projects scene points to pixels and turns
// pixels at a depth back into scene points. Left-handed, the camera looks
// along its +Z with +Y up; the field of view is vertical.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace eng {

class Camera;

class CameraView {
public:
    CameraView(Vector3 aPosition, Quaternion aRotation, float aFieldOfView, float aNearClip, Vector2 aScreen);
    // An orthographic view aHalfHeight scene units from the centre to the top.
    static CameraView Orthographic(Vector3 aPosition, Quaternion aRotation, float aHalfHeight, Vector2 aScreen);
    // The camera's object's place and turn, its projection and near plane.
    CameraView(const Camera& aCamera, Vector2 aScreen);

    // The pixel of a scene point and its depth along the view; false when it
    // lies behind the near plane.
    [[nodiscard]] bool Project(Vector3 aWorld, Vector2& aPixel, float& aDepth) const;
    // The scene point seen at a pixel, aDepth in front of the camera.
    [[nodiscard]] Vector3 ScreenToWorld(Vector2 aPixel, float aDepth) const;
    // Pixels per scene unit for a thing aDepth in front of the camera.
    [[nodiscard]] float PixelsPerUnit(float aDepth) const { return mOrthographic ? mFocal : mFocal / aDepth; }
    [[nodiscard]] Vector2 Screen() const { return mScreen; }
    [[nodiscard]] float NearClip() const { return mNear; }

private:
    Vector3 mPosition;
    Quaternion mRotation;
    Quaternion mInverse;
    float mNear;
    float mFocal;  // pixels per unit at depth 1 (orthographic: at any depth)
    bool mOrthographic = false;
    Vector2 mScreen;
};

}  // namespace eng
