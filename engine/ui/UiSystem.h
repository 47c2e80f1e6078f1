#pragma once
// The UI of one world: the canvas size, the sorting layers, pointer hit
// testing and the dispatch of the frame's pointer input to widgets, and the
// draw list a renderer needs.
//
// Canvases are visited from the top: the last sorting layer first, then the
// highest sorting order, then (inside a canvas) the last element drawn first.
// The first active graphic that is a raycast target, contains the point and is
// not under a canvas group that lets the pointer through takes the pointer; the
// event goes to the nearest pointer handler on it or above it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/media/Texture.h"
#include "engine/render/ScreenLayer.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/world/System.h"

namespace eng {

class World;
class Canvas;
class Graphic;
class SceneObject;

struct UiHit {
    Graphic* graphic = nullptr;     // what caught the pointer; null: nothing
    Canvas* canvas = nullptr;
    SceneObject* handler = nullptr;  // nearest object with a pointer handler at or above the graphic
};

struct UiDrawItem {
    const SceneObject* object = nullptr;
    bool isText = false;  // a label (else a picture or a plain colour)
    Rect rect;    // canvas units
    Color color;  // canvas groups' alpha and a disabled widget's tint applied
    std::string sprite;
    std::shared_ptr<const Texture> texture;  // an image's run-time picture, drawn in place of the sprite
    std::string material;
    std::string text;
    float fontSize = 0;
    TextAlignment alignment = TextAlignment::Center;
    std::string sortingLayer;
    int sortingOrder = 0;
};

class UiSystem final : public System, public ScreenLayer {
public:
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;

    explicit UiSystem(World& aWorld);

    // The screen in pixels; the canvas keeps the reference size's aspect and
    // grows along the longer side.
    void SetScreenSize(Vector2 aPixels);
    Vector2 ScreenSize() const { return mScreen; }
    Vector2 CanvasSize() const;
    float ScaleFactor() const;  // pixels per canvas unit
    Vector2 ScreenToCanvas(Vector2 aPixels) const { return aPixels / ScaleFactor(); }
    Vector2 CanvasToScreen(Vector2 aUnits) const { return aUnits * ScaleFactor(); }
    // Every label's font size is drawn this many times larger (1: as authored);
    // a label that then outgrows its box shrinks back as any label does.
    void SetTextScale(float aScale) { mTextScale = aScale > 0 ? aScale : 1.0f; }
    float TextScale() const { return mTextScale; }

    // Sorting layers from bottom to top; "Default" is always first. An unknown
    // name sorts as "Default".
    void SetSortingLayers(const std::vector<std::string>& aNames);
    int SortingLayerIndex(std::string_view aName) const;

    UiHit HitTest(Vector2 aCanvasPoint) const;
    // The graphics that take the pointer, with their rectangles, in the order a
    // hit test visits them (top first): one order serves many hit tests of a UI
    // that does not change meanwhile (a sweep of every widget), where each
    // HitTest would find and place them again.
    struct HitOrder {
        struct Entry {
            Canvas* canvas;
            Graphic* graphic;
            Rect rect;
        };
        std::vector<Entry> graphics;
    };
    HitOrder CurrentHitOrder() const;
    UiHit HitTest(Vector2 aCanvasPoint, const HitOrder& aOrder) const;
    // Dispatches the frame's pointer events (the world calls it after input).
    void ProcessInput();

    // Whether a tap at the centre of aTarget would reach it: the pointer
    // handler hit there is aTarget or lies inside it, and, for a widget, it is
    // interactable. Fills aWhyNot when not.
    bool CanTap(const SceneObject& aTarget, std::string& aWhyNot) const;
    bool CanTap(const SceneObject& aTarget, std::string& aWhyNot, const HitOrder& aOrder) const;
    Vector2 ScreenCentreOf(const SceneObject& aObject) const;

    std::vector<UiDrawItem> BuildDrawList() const;

    // ScreenLayer: the canvases, drawn above the sky.
    bool IsOnLayer(const SceneObject& aObject, const Camera*& aCamera) const override;
    [[nodiscard]] std::vector<const Camera*> LayerCameras() const override;
    void AddTo(DrawList& aList, Vector2 aScreen) const override;

private:
    struct CanvasEntry {
        Canvas* canvas;
        int layer;
        int order;
        std::size_t index;  // hierarchy order, for ties
    };
    std::vector<CanvasEntry> SortedCanvases() const;  // bottom first
    void CollectGraphics(const SceneObject& aObject, const Canvas& aCanvas, std::vector<Graphic*>& aOut) const;
    void Send(SceneObject* aObject, PointerEventType aType, const PointerEventData& aData);
    bool CanTapWith(const SceneObject& aTarget, std::string& aWhyNot, const HitOrder* aOrder) const;

    World& mWorld;
    Vector2 mScreen{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float mTextScale = 1.0f;
    std::vector<std::string> mSortingLayers{"Default"};
    Ref<SceneObject> mPressed;  // where the primary press went
};

}  // namespace eng
