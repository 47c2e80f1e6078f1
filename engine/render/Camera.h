#pragma once
// A camera: what a renderer draws through. Screen canvases name the camera
// that draws them; the sky is seen through another.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace eng {

class Camera : public Component {
public:
    float m_FieldOfView = 60;  // vertical, degrees
    float m_NearClip = 0.3f;
    float m_FarClip = 1000;
    float m_Depth = 0;  // higher draws later
    bool m_Orthographic = false;
    float m_OrthographicSize = 5;  // half the visible height, in scene units

    static void Describe(Fields<Camera>& f) {
        f.Field("m_FieldOfView", &Camera::m_FieldOfView);
        f.Field("m_NearClip", &Camera::m_NearClip);
        f.Field("m_FarClip", &Camera::m_FarClip);
        f.Field("m_Depth", &Camera::m_Depth);
        f.Field("m_Orthographic", &Camera::m_Orthographic);
        f.Field("m_OrthographicSize", &Camera::m_OrthographicSize);
    }
};

// What a component names the camera its object and those under it are seen
// through (a screen's canvas): planes under it are drawn in that view.
class ViewedThroughCamera {
public:
    virtual ~ViewedThroughCamera() = default;
    [[nodiscard]] virtual const Camera* ViewCamera() const = 0;
};

}  // namespace eng
