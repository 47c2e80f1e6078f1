#pragma once
// A layer of screens: its children are its screens in drawing order (the last
// on top), and it gives each screen's canvas its sorting layer and plane
// distance.
#include <vector>

#include "engine/core/Component.h"
#include "game/base/EScreen.h"
#include "game/screens/ScreenMaps.h"

namespace game {

class BaseScreen;

class ScreenLayer : public eng::Component {
public:
    void Init(eng::SceneObject* aRootLayer, const ScreenLayerData& aLayerData);
    void Init(EScreenLayers aLayerId, eng::SceneObject* aRootLayer, const ScreenLayerData& aLayerData);

    const ScreenLayerData& LayerData() const { return mLayerData; }
    EScreenLayers LayerId() const { return mLayerId; }

    // Takes any object with a canvas: the last child, its canvas on this
    // layer, and every canvas of the layer renumbered in hierarchy order.
    void AddScreen(eng::SceneObject& aScreen);
    // The top initialised screen; children not yet initialised or without a screen are passed over.
    BaseScreen* GetTopScreen() const;
    bool HaveScreen() const { return GetObject().GetChildCount() > 0; }
    bool IsEmpty() const { return !HaveScreen(); }
    // From the last child down, stopping at the first child without a screen;
    // uninitialised screens are included.
    std::vector<BaseScreen*> EnumerateScreensTopToBottom() const;

private:
    ScreenLayerData mLayerData;
    EScreenLayers mLayerId = EScreenLayers::Background;
};

}  // namespace game
