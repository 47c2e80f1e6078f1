/*
 * Keeps the stacking of screens in the order of child objects: adding appends a child, and the
 * lookups walk from the last child back. Canvas settings follow from that order and from the
 * layer's data, so the Init that takes the layer id has to run before AddScreen.
 */
#include "game/screens/ScreenLayer.h"

#include "engine/ui/Canvas.h"
#include "game/screens/BaseScreen.h"

namespace game {
namespace {
eng::Canvas* CanvasOf(eng::SceneObject& aObject) {
    if (auto* canvas = aObject.GetComponent<eng::Canvas>()) return canvas;
    return aObject.GetComponentInChildren<eng::Canvas>(true);
}
}  // namespace

void ScreenLayer::Init(eng::SceneObject* aRootLayer, const ScreenLayerData& aLayerData) {
    GetObject().SetParent(aRootLayer);
    mLayerData = aLayerData;
}

void ScreenLayer::Init(EScreenLayers aLayerId, eng::SceneObject* aRootLayer, const ScreenLayerData& aLayerData) {
    Init(aRootLayer, aLayerData);
    mLayerId = aLayerId;
}

void ScreenLayer::AddScreen(eng::SceneObject& aScreen) {
    aScreen.SetParent(&GetObject());
    aScreen.SetAsLastSibling();
    if (eng::Canvas* canvas = CanvasOf(aScreen)) {
        canvas->SetSortingLayerName(std::string(ScreenLayerName(mLayerId)));
        canvas->SetPlaneDistance(mLayerData.m_PlaneDistance);
    }
    // Nested canvases take numbers as well: if the first screen holds two, they get 0 and 1 and
    // the next screen starts at 2.
    int order = 0;
    for (eng::Canvas* canvas : GetObject().GetComponentsInChildren<eng::Canvas>(false)) canvas->SetSortingOrder(order++);
}

BaseScreen* ScreenLayer::GetTopScreen() const {
    const auto& children = GetObject().GetChildren();
    // A copy that has not been through Init would still report EScreen::Last as its id, so callers
    // could not hide it by id.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (BaseScreen* screen = (*it)->GetComponent<BaseScreen>(); screen && screen->IsInitialized()) return screen;
    return nullptr;
}

std::vector<BaseScreen*> ScreenLayer::EnumerateScreensTopToBottom() const {
    std::vector<BaseScreen*> out;
    const auto& children = GetObject().GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        BaseScreen* screen = (*it)->GetComponent<BaseScreen>();
        if (!screen) break;
        out.push_back(screen);
    }
    return out;
}

}  // namespace game
