/*
 * Turns the world's canvases into two ordered views of the same graphics: a draw list that runs
 * bottom to top, and a hit test that walks it backwards so that what is drawn last is hit first.
 * Both start from SortedCanvases and CollectGraphics, which keeps picture and pointer in
 * agreement. Pointer input goes from screen pixels to canvas units, then to a graphic, then to the
 * nearest handler at or above it; mPressed carries that handler from the press to the release.
 * ProcessInput sends these events, while CanTap asks the same questions without sending anything.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <utility>

#include "engine/render/DrawList.h"
#include "engine/world/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

UiSystem::UiSystem(World& aWorld) : mWorld(aWorld) {}

void UiSystem::SetScreenSize(Vector2 aPixels) {
    // A size that isn't positive is ignored and the last good one stays, because ScaleFactor must
    // never be zero: CanvasSize and ScreenToCanvas divide by it.
    if (aPixels.x > 0 && aPixels.y > 0) mScreen = aPixels;
}

float UiSystem::ScaleFactor() const {
    // The smaller ratio wins, so the whole reference area fits on the screen. At 1080 x 2400 the
    // ratios are 1 and 1.25, the factor is 1 and the canvas becomes 1080 x 2400 units.
    return std::min(mScreen.x / REFERENCE_WIDTH, mScreen.y / REFERENCE_HEIGHT);
}

Vector2 UiSystem::CanvasSize() const { return mScreen / ScaleFactor(); }

void UiSystem::SetSortingLayers(const std::vector<std::string>& aNames) {
    // "Default" goes in first and is skipped in the names, so {"Back", "Default", "Top"} gives
    // Default 0, Back 1 and Top 2.
    mSortingLayers = {"Default"};
    for (const std::string& name : aNames)
        if (name != "Default") mSortingLayers.push_back(name);
}

int UiSystem::SortingLayerIndex(std::string_view aName) const {
    for (std::size_t i = 0; i < mSortingLayers.size(); ++i)
        if (mSortingLayers[i] == aName) return static_cast<int>(i);
    return 0;
}

std::vector<UiSystem::CanvasEntry> UiSystem::SortedCanvases() const {
    std::vector<CanvasEntry> entries;
    std::size_t index = 0;
    for (Canvas* canvas : mWorld.FindObjectsOfType<Canvas>(false)) {
        if (!canvas->IsEnabled()) continue;
        entries.push_back({canvas, SortingLayerIndex(canvas->m_SortingLayerName), canvas->m_SortingOrder, index++});
    }
    // Canvases equal in layer and order keep the order the world listed them in, because the sort
    // is stable. Hit tests read the result backwards, so the later of two equals takes the pointer
    // first.
    std::stable_sort(entries.begin(), entries.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order < b.order;
    });
    return entries;
}

// Depth first in drawing order; a nested canvas draws on its own.
void UiSystem::CollectGraphics(const SceneObject& aObject, const Canvas& aCanvas, std::vector<Graphic*>& aOut) const {
    if (!aObject.IsActiveInHierarchy()) return;
    // The canvas's own object must pass this check, or the walk would end at its root. Another
    // object with a canvas ends the branch, even if that canvas is disabled.
    if (&aObject != &aCanvas.GetObject() && aObject.GetComponent<Canvas>()) return;
    // An object's graphics come before those of its children, so children draw over their parent.
    for (Graphic* g : aObject.GetComponents<Graphic>())
        if (g->IsEnabled()) aOut.push_back(g);
    for (const SceneObject* child : aObject.GetChildren()) CollectGraphics(*child, aCanvas, aOut);
}

namespace {
// Appending avoids a false -Wrestrict of GCC 12 on "literal" + std::string&&.
std::string Quoted(const SceneObject& aObject) {
    std::string out(1, '\'');
    out += aObject.GetPath();
    out += '\'';
    return out;
}

using Tints = std::vector<std::pair<const Graphic*, Color>>;

// The disabled widgets' target graphics under a canvas, as CollectGraphics walks it.
void CollectDisabledTints(const SceneObject& aObject, const Canvas& aCanvas, Tints& aOut) {
    if (!aObject.IsActiveInHierarchy()) return;
    if (&aObject != &aCanvas.GetObject() && aObject.GetComponent<Canvas>()) return;
    for (const Selectable* widget : aObject.GetComponents<Selectable>())
        if (widget->ShowsDisabled())
            if (const Graphic* target = widget->GetTargetGraphic()) aOut.emplace_back(target, widget->m_DisabledColor);
    for (const SceneObject* child : aObject.GetChildren()) CollectDisabledTints(*child, aCanvas, aOut);
}

// Only the component's enabled flag counts here. A widget that isn't interactable is still found
// and stops the search, so the pointer doesn't pass through to a handler further up.
SceneObject* HandlerAtOrAbove(SceneObject* aObject) {
    for (SceneObject* o = aObject; o; o = o->GetParent())
        for (IPointerHandler* h : o->GetComponents<IPointerHandler>())
            if (auto* c = dynamic_cast<Component*>(h); c && c->IsEnabled()) return o;
    return nullptr;
}
}  // namespace

namespace {
// The flag is tested first, so rectangles and canvas groups are worked out only for graphics that
// can take the pointer at all.
bool TakesPointerAt(const Graphic& aGraphic, Vector2 aCanvasPoint) {
    return aGraphic.m_RaycastTarget && RectTransform::RectOf(aGraphic.GetObject()).Contains(aCanvasPoint) &&
           CanvasGroup::AllowsRaycasts(aGraphic.GetObject());
}
}  // namespace

UiHit UiSystem::HitTest(Vector2 aCanvasPoint) const {
    const auto canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> graphics;
        CollectGraphics(it->canvas->GetObject(), *it->canvas, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if (TakesPointerAt(**g, aCanvasPoint)) return {*g, it->canvas, HandlerAtOrAbove(&(*g)->GetObject())};
    }
    return {};
}

// Applies the tests of TakesPointerAt except the point itself, which is left for the later hit
// test. The entries hold plain pointers and fixed rectangles, so an order must be dropped once a
// graphic is destroyed, moved, hidden or re-sorted.
UiSystem::HitOrder UiSystem::CurrentHitOrder() const {
    HitOrder order;
    const auto canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> graphics;
        CollectGraphics(it->canvas->GetObject(), *it->canvas, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->m_RaycastTarget && CanvasGroup::AllowsRaycasts((*g)->GetObject()))
                order.graphics.push_back({it->canvas, *g, RectTransform::RectOf((*g)->GetObject())});
    }
    return order;
}

UiHit UiSystem::HitTest(Vector2 aCanvasPoint, const HitOrder& aOrder) const {
    for (const HitOrder::Entry& e : aOrder.graphics)
        if (e.rect.Contains(aCanvasPoint)) return {e.graphic, e.canvas, HandlerAtOrAbove(&e.graphic->GetObject())};
    return {};
}

void UiSystem::Send(SceneObject* aObject, PointerEventType aType, const PointerEventData& aData) {
    if (!aObject) return;
    // A handler may destroy its neighbours on the object, so the receivers are held as references
    // and checked again before each call.
    std::vector<Ref<Component>> handlers;
    for (IPointerHandler* h : aObject->GetComponents<IPointerHandler>())
        if (auto* c = dynamic_cast<Component*>(h); c && c->IsEnabled()) handlers.emplace_back(c);
    for (auto& ref : handlers)
        if (Component* c = ref.Get()) dynamic_cast<IPointerHandler*>(c)->OnPointerEvent(aType, aData);
}

void UiSystem::ProcessInput() {
    const auto& events = mWorld.GetInput().PointerEvents();
    if (events.empty()) return;
    // A copy: handlers may queue more input, which belongs to the next frame.
    const std::vector<PointerEvent> frame = events;
    for (const PointerEvent& e : frame) {
        PointerEventData data;
        data.position = ScreenToCanvas(e.position);
        data.button = e.button;
        // The hit is found afresh for each event, so a change made by the handler of an earlier
        // event in the same frame already counts.
        const UiHit hit = HitTest(data.position);
        if (e.type == PointerEvent::Type::Press) {
            // Stored as a reference: if the object is destroyed before the release, Get gives null
            // and neither the release nor a click is sent. A press on nothing stores null too.
            mPressed = hit.handler;
            data.pressed = mPressed;
            Send(hit.handler, PointerEventType::PointerDown, data);
        } else {
            SceneObject* pressed = mPressed.Get();
            data.pressed = mPressed;
            // Cleared before anything is sent, so handlers run with no press pending; the event
            // data keeps its own reference.
            mPressed = nullptr;
            Send(pressed, PointerEventType::PointerUp, data);
            // A click is a press and a release on the same handler.
            if (pressed && hit.handler == pressed) Send(pressed, PointerEventType::PointerClick, data);
        }
    }
}

Vector2 UiSystem::ScreenCentreOf(const SceneObject& aObject) const {
    return CanvasToScreen(RectTransform::RectOf(aObject).Center());
}

bool UiSystem::CanTap(const SceneObject& aTarget, std::string& aWhyNot) const {
    return CanTapWith(aTarget, aWhyNot, nullptr);
}

bool UiSystem::CanTap(const SceneObject& aTarget, std::string& aWhyNot, const HitOrder& aOrder) const {
    return CanTapWith(aTarget, aWhyNot, &aOrder);
}

// Shared body of both CanTap overloads; a null aOrder means a fresh hit test. The checks run from
// hidden to missed, covered and not interactable, and the first that fails writes the reason. On
// success aWhyNot is left as it was.
bool UiSystem::CanTapWith(const SceneObject& aTarget, std::string& aWhyNot, const HitOrder* aOrder) const {
    if (!aTarget.IsActiveInHierarchy()) {
        aWhyNot = Quoted(aTarget) + " is not active";
        return false;
    }
    const Vector2 point = RectTransform::RectOf(aTarget).Center();
    const UiHit hit = aOrder ? HitTest(point, *aOrder) : HitTest(point);
    if (!hit.graphic) {
        aWhyNot = "nothing takes the pointer at the centre of " + Quoted(aTarget);
        return false;
    }
    // The handler hit is the target's own (at or above it) or one inside it.
    const bool reaches = hit.handler && (hit.handler->IsChildOf(&aTarget) ||
                                         HandlerAtOrAbove(const_cast<SceneObject*>(&aTarget)) == hit.handler);
    // A label inside a button passes: the search from the label climbs to the button, the same
    // handler the pointer found.
    if (!reaches) {
        aWhyNot = Quoted(aTarget) + " is covered by " + Quoted(hit.graphic->GetObject());
        return false;
    }
    // The handler can't be null here, since reaches requires one. A handler without a Selectable,
    // such as a trigger, has no further test to pass.
    if (const Selectable* widget = hit.handler->GetComponent<Selectable>(); widget && !widget->IsInteractable()) {
        aWhyNot = Quoted(*hit.handler) + " is not interactable";
        return false;
    }
    return true;
}

std::vector<UiDrawItem> UiSystem::BuildDrawList() const {
    std::vector<UiDrawItem> items;
    const auto canvases = SortedCanvases();
    // A widget's target graphic may lie on another canvas than the widget.
    Tints tints;
    for (const CanvasEntry& entry : canvases) CollectDisabledTints(entry.canvas->GetObject(), *entry.canvas, tints);
    for (const CanvasEntry& entry : canvases) {
        std::vector<Graphic*> graphics;
        CollectGraphics(entry.canvas->GetObject(), *entry.canvas, graphics);
        for (Graphic* g : graphics) {
            UiDrawItem item;
            item.object = &g->GetObject();
            item.rect = RectTransform::RectOf(g->GetObject());
            item.color = g->m_Color;
            // Each matching entry multiplies the colour, so a graphic shared by two disabled
            // widgets is tinted twice.
            for (const auto& [target, tint] : tints)
                if (target == g) item.color = item.color * tint;
            // Group alpha comes after the tints and scales what they left: 0.8 under a combined
            // alpha of 0.5 gives 0.4.
            item.color.a *= CanvasGroup::CombinedAlpha(g->GetObject());
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                item.sprite = image->m_Sprite;
                item.texture = image->MainTexture();
                item.material = image->m_Material;
            } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                item.isText = true;
                item.text = text->m_Text;
                item.fontSize = text->m_FontSize * mTextScale;
                item.alignment = text->m_Alignment;
            }
            item.sortingLayer = entry.canvas->m_SortingLayerName;
            item.sortingOrder = entry.canvas->m_SortingOrder;
            items.push_back(std::move(item));
        }
    }
    return items;
}

// The walk goes on to the top instead of stopping at the first canvas, so the outermost one
// decides the camera for everything nested in it.
bool UiSystem::IsOnLayer(const SceneObject& aObject, const Camera*& aCamera) const {
    const Canvas* root = nullptr;
    for (const SceneObject* o = &aObject; o; o = o->GetParent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    aCamera = root ? root->GetCamera() : nullptr;
    return root != nullptr;
}

std::vector<const Camera*> UiSystem::LayerCameras() const {
    std::vector<const Camera*> cameras;
    // Canvases without a camera add nothing; a camera shared by two canvases is listed twice.
    for (Canvas* canvas : mWorld.FindObjectsOfType<Canvas>(false))
        if (canvas->GetCamera()) cameras.push_back(canvas->GetCamera());
    return cameras;
}

void UiSystem::AddTo(DrawList& aList, Vector2 aScreen) const {
    // The canvas scale follows the screen drawn to, which may differ from the UI's (a screenshot size).
    const float scale = std::min(aScreen.x / REFERENCE_WIDTH, aScreen.y / REFERENCE_HEIGHT);
    for (const UiDrawItem& item : BuildDrawList()) {
        if (item.color.a <= 0.002f) continue;
        if (item.isText && item.text.empty()) continue;
        DrawCommand& c = aList.commands.emplace_back();
        c.kind = item.isText ? DrawKind::Text : DrawKind::Sprite;
        // For a 540 x 960 target the scale is 0.5, so a rectangle at x 100 and 200 wide lands at x
        // 50 and 100 wide.
        c.rect = {item.rect.x * scale, item.rect.y * scale, item.rect.width * scale, item.rect.height * scale};
        c.color = item.color;
        c.sprite = item.sprite;
        // Until the run-time picture has a version above 0 and some content, the command carries
        // just the sprite.
        if (item.texture && item.texture->version > 0 && !item.texture->image.Empty()) {
            // A bare pointer into the texture: the item's share ends with this loop, so the image
            // component must keep the texture until the list has been drawn.
            c.image = &item.texture->image;
            c.imageRevision = item.texture->version;
        }
        c.material = item.material;
        c.text = item.text;
        c.fontSize = item.fontSize * scale;
        // The cast relies on both alignment enums numbering their values alike.
        c.align = static_cast<DrawAlign>(item.alignment);
        c.pixelScale = scale;
    }
}

}  // namespace eng
