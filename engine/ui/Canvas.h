#pragma once
// A canvas: the root of a drawn UI tree. Canvases draw in the order of their
// sorting layer (by the UI system's list of sorting layer names), then of
// their sorting order; a later one draws above and takes the pointer first.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {

class Canvas : public Component, public ViewedThroughCamera {
public:
    Ref<Camera> m_Camera;
    std::string m_SortingLayerName = "Default";
    int m_SortingOrder = 0;
    float m_PlaneDistance = 100;

    static void Describe(Fields<Canvas>& f);

    Camera* GetCamera() const { return m_Camera.Get(); }
    [[nodiscard]] const Camera* ViewCamera() const override { return GetCamera(); }
    void SetCamera(Camera* aCamera) { m_Camera = aCamera; }
    const std::string& GetSortingLayerName() const { return m_SortingLayerName; }
    void SetSortingLayerName(std::string aName) { m_SortingLayerName = std::move(aName); }
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int aOrder) { m_SortingOrder = aOrder; }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float aDistance) { m_PlaneDistance = aDistance; }

    // No canvas above it in the hierarchy.
    bool IsRootCanvas() const;
};

}  // namespace eng
