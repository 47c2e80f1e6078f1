/*
 * Exercises the UI layer and the input queue through a real eng::World, without a window. The
 * fixture builds canvases and boxes in canvas units, and Tap turns a canvas point into a screen
 * point, queues a press and a release, and runs one frame to deliver them. Tests then look at
 * listener counts, hit-test results, the reasons given by CanTap, or the draw list. Layout and
 * input state are checked by tests that create their own World.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Content.h"
#include "engine/world/EngineTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace {

using eng::Vector2;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::RegisterEngineTypes();
        // The order of the names is the stacking order: whatever is on Popup lies above
        // Background, whatever the sorting order numbers say.
        world.GetUi().SetSortingLayers({"Background", "Popup"});
    }
    // Returns the object rather than the Canvas, so that a test can parent boxes to it, add a
    // CanvasGroup or switch it off.
    eng::SceneObject* MakeCanvas(const std::string& aName, const std::string& aLayer, int aOrder) {
        eng::SceneObject* o = world.CreateObject(aName);
        auto* canvas = o->AddComponent<eng::Canvas>();
        canvas->SetSortingLayerName(aLayer);
        canvas->SetSortingOrder(aOrder);
        return o;
    }
    // A box at (x, y) of the given size, measured from the parent's top-left corner.
    template <class W = eng::Image>
    W* Box(eng::SceneObject* aParent, const std::string& aName, float aX, float aY, float aW, float aH) {
        eng::SceneObject* o = world.CreateObject(aName, aParent);
        auto* rect = o->AddComponent<eng::RectTransform>();
        // With both anchors on one point the size delta is the plain size, and with the pivot at
        // zero the position is the box's own top-left corner. Box(popup, "Over", 100, 100, 200,
        // 200) thus covers 100 to 300 on both axes.
        rect->m_AnchorMin = rect->m_AnchorMax = {0, 0};
        rect->m_Pivot = {0, 0};
        rect->m_AnchoredPosition = {aX, aY};
        rect->m_SizeDelta = {aW, aH};
        // Decided at compile time: a Button, Toggle or Slider gets an Image on the same object,
        // which gives the pointer something to hit and the widget something to tint. An Image or
        // Text is added alone.
        if constexpr (std::is_base_of_v<eng::Selectable, W>) o->AddComponent<eng::Image>();  // the widget's background
        return o->AddComponent<W>();
    }
    // The input queue takes screen positions, hence the conversion. Press and release are queued
    // together and handled in the same frame, so a test can check the outcome as soon as this
    // returns.
    void Tap(Vector2 aCanvasPoint, eng::PointerButton aButton = eng::PointerButton::Primary) {
        const Vector2 p = world.GetUi().CanvasToScreen(aCanvasPoint);
        world.GetInput().QueuePointerPress(p, aButton);
        world.GetInput().QueuePointerRelease(p, aButton);
        world.Frame();
    }
    eng::World world;
};

// Each case places a rectangle in a parent whose left edge is 100, top edge 200, width 400 and
// height 800, with y growing downwards. In the inset case the anchors span the whole parent, so
// the size is 400 - 40 = 360 by 800 - 80 = 720. The centre stays at (300, 600), which puts the
// corner at (300 - 180, 600 - 360) = (120, 240). In the top-right case the pivot lands at (500 -
// 10, 200 + 20), and the left edge at 490 - 60 = 430.
TEST(RectTransform, PlacesByAnchorsPivotAndOffsets) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, size;
        eng::Rect expected;
    };
    const eng::Rect parent{100, 200, 400, 800};
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 575, 100, 50}},   // centred
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 800}},                 // stretched
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {120, 240, 360, 720}},             // inset
        {{1, 0}, {1, 0}, {1, 0}, {-10, 20}, {60, 30}, {430, 220, 60, 30}},                    // top-right corner
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {100, 880, 400, 120}},                  // bottom bar
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so no rectangle is left over from the one before.
        eng::World world;
        auto* rect = world.CreateObject("R")->AddComponent<eng::RectTransform>();
        rect->m_AnchorMin = c.anchorMin;
        rect->m_AnchorMax = c.anchorMax;
        rect->m_Pivot = c.pivot;
        rect->m_AnchoredPosition = c.position;
        rect->m_SizeDelta = c.size;
        EXPECT_EQ(rect->Place(parent), c.expected);
    }
}

TEST_F(UiTest, CanvasKeepsTheReferenceAspectAndGrowsAlongTheLongerSide) {
    world.GetUi().SetScreenSize({540, 960});
    EXPECT_EQ(world.GetUi().CanvasSize(), (Vector2{1080, 1920}));
    // The width still gives a scale of 1080 / 540 = 2, so the extra screen height becomes extra
    // canvas height: 1200 * 2 = 2400. The same factor takes the screen point (270, 600) to (540,
    // 1200).
    world.GetUi().SetScreenSize({540, 1200});
    EXPECT_EQ(world.GetUi().CanvasSize(), (Vector2{1080, 2400}));
    EXPECT_EQ(world.GetUi().ScreenToCanvas({270, 600}), (Vector2{540, 1200}));
}

TEST_F(UiTest, HitTestingGoesFromTheTopCanvasDownAndHonoursGroups) {
    eng::SceneObject* back = MakeCanvas("Back", "Background", 5);
    eng::SceneObject* popup = MakeCanvas("Popup", "Popup", 0);
    eng::Image* under = Box(back, "Under", 0, 0, 500, 500);
    eng::Image* over = Box(popup, "Over", 100, 100, 200, 200);
    eng::Text* label = Box<eng::Text>(popup, "Label", 0, 0, 50, 50);  // labels let the pointer through

    EXPECT_EQ(world.GetUi().HitTest({150, 150}).graphic, over);  // the Popup layer above Background's higher order
    EXPECT_EQ(world.GetUi().HitTest({50, 50}).graphic, under);
    // This point lies inside both Label and Under, and the hit goes to Under on the lower canvas.
    EXPECT_EQ(world.GetUi().HitTest({20, 20}).graphic, under) << label->GetName();
    EXPECT_EQ(world.GetUi().HitTest({700, 700}).graphic, nullptr);

    auto* group = popup->AddComponent<eng::CanvasGroup>();
    // The group takes everything on the popup canvas out of hit testing, so the pointer reaches
    // the canvas behind it.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(world.GetUi().HitTest({150, 150}).graphic, under);
    group->SetBlocksRaycasts(true);
    // Blocking is back on by now, so it is the inactive object alone that lets the pointer
    // through.
    over->GetObject().SetActive(false);
    EXPECT_EQ(world.GetUi().HitTest({150, 150}).graphic, under);
    over->GetObject().SetActive(true);
    // Inside one canvas the later sibling is on top.
    eng::Image* later = Box(popup, "Later", 150, 150, 10, 10);
    // The point is inside Under, Over and Later, which covers only 150 to 160 on both axes.
    EXPECT_EQ(world.GetUi().HitTest({155, 155}).graphic, later);
}

TEST_F(UiTest, ButtonsClickOnPressAndReleaseOverThemWhileInteractable) {
    eng::SceneObject* canvas = MakeCanvas("C", "Default", 0);
    auto* button = Box<eng::Button>(canvas, "Btn", 100, 100, 200, 100);
    // The pointer now hits the label first, and the click has to find its way up to the parent
    // button.
    Box<eng::Text>(&button->GetObject(), "Label", 0, 0, 200, 100)->SetRaycastTarget(true);  // a label that catches: still the button's
    int clicks = 0;
    const auto id = button->onClick.AddListener([&] { ++clicks; });
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    Tap({150, 150}, eng::PointerButton::Secondary);
    EXPECT_EQ(clicks, 1);

    // Press on the button, release elsewhere: no click.
    world.GetInput().QueuePointerPress(world.GetUi().CanvasToScreen({150, 150}));
    // Nothing lies at (900, 900). Both events are still handled in one frame, so it is the place
    // of the release that prevents the click, not the delay.
    world.GetInput().QueuePointerRelease(world.GetUi().CanvasToScreen({900, 900}));
    world.Frame();
    EXPECT_EQ(clicks, 1);

    auto* group = canvas->AddComponent<eng::CanvasGroup>();
    group->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    // The group is restored before the button's own flag is cleared, so each of the two switches
    // is shown to stop the click by itself.
    group->SetInteractable(true);
    button->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);

    // The button is interactable again here, so the unchanged count after the next tap is due to
    // the removed listener.
    EXPECT_TRUE(button->onClick.RemoveListener(id));
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

// Counts calls in a component, so that listeners can be bound to a receiver and a method. Other is
// never registered and serves as the method whose removal must fail.
struct Counter : eng::Component {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
};

TEST_F(UiTest, ListenersAreRemovedByIdByReceiverAndMethodOrAllTogether) {
    eng::SceneObject* canvas = MakeCanvas("C", "Default", 0);
    auto* button = Box<eng::Button>(canvas, "Btn", 0, 0, 100, 100);
    auto* counter = canvas->AddComponent<Counter>();
    button->onClick.AddListener(counter, &Counter::Hit);
    // The same pair may be added twice and then runs twice per press, giving 2. Removing it takes
    // away one registration, so the next press adds just one more, giving 3.
    button->onClick.AddListener(counter, &Counter::Hit);
    EXPECT_FALSE(button->onClick.RemoveListener(counter, &Counter::Other));
    button->Press();
    EXPECT_EQ(counter->hits, 2);
    EXPECT_TRUE(button->onClick.RemoveListener(counter, &Counter::Hit));
    button->Press();
    EXPECT_EQ(counter->hits, 3);
    // A listener that removes every listener while the click runs: the rest of this click is skipped.
    button->onClick.AddListener([&] { button->onClick.RemoveAllListeners(); });
    // The list is now Hit, the clearing listener, Hit. The press runs the first, empties the list
    // in the second and does not reach the third.
    button->onClick.AddListener(counter, &Counter::Hit);
    button->Press();
    EXPECT_EQ(counter->hits, 4);  // the first Hit ran before the clearing listener
    button->Press();
    EXPECT_EQ(counter->hits, 4);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    // A destroyed receiver is never called.
    auto* gone = world.CreateObject("Gone")->AddComponent<Counter>();
    button->onClick.AddListener(gone, &Counter::Hit);
    world.DestroyImmediate(&gone->GetObject());
    // There is no count left to read from the destroyed receiver; the check is that this press
    // returns normally.
    button->Press();
}

TEST_F(UiTest, TogglesSlidersAndTriggers) {
    eng::SceneObject* canvas = MakeCanvas("C", "Default", 0);
    auto* toggle = Box<eng::Toggle>(canvas, "Toggle", 0, 0, 100, 100);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Switches the toggle on and records the first true. The secondary tap that follows leaves it
    // on, which is why SetIsOn(true) is then no change.
    Tap({50, 50});
    Tap({50, 50}, eng::PointerButton::Secondary);
    toggle->SetIsOn(true);   // no change, no notification
    // Goes back to off without a record, so the next SetIsOn(true) is a real change and adds the
    // second true.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));

    auto* slider = Box<eng::Slider>(canvas, "Slider", 200, 0, 400, 50);
    slider->m_MinValue = 0;
    slider->m_MaxValue = 10;
    slider->m_WholeNumbers = true;
    float last = -1;
    slider->onValueChanged.AddListener([&](float v) { last = v; });
    // The tap is 34 percent along a slider that starts at 200 and is 400 wide, so x is 336. On the
    // range 0 to 10 that is 3.4, which whole numbers turn into 3.
    Tap({200 + 400 * 0.34f, 25});
    EXPECT_FLOAT_EQ(last, 3);
    // Values beyond the range are clamped to the maximum.
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->GetValue(), 10);

    // A trigger takes events even in a group that is not interactable.
    eng::Image* pad = Box(canvas, "Pad", 0, 300, 100, 100);
    auto* trigger = pad->GetObject().AddComponent<eng::EventTrigger>();
    std::vector<std::string> seen;
    trigger->AddEntry(eng::PointerEventType::PointerDown, [&](const eng::PointerEventData&) { seen.push_back("down"); });
    trigger->AddEntry(eng::PointerEventType::PointerClick, [&](const eng::PointerEventData&) {
        seen.push_back("click");
        trigger->ClearEntries();  // acting once, as a tap-to-close background does
    });
    // Added to the canvas itself, so the group applies to the pad beneath it.
    canvas->AddComponent<eng::CanvasGroup>()->SetInteractable(false);
    Tap({50, 350});
    Tap({50, 350});
    // The first tap gives down and then click, whose entry clears both, so the second tap adds
    // nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "click"}));
}

TEST_F(UiTest, CanTapSaysWhyAnElementCannotBeTapped) {
    eng::SceneObject* back = MakeCanvas("Back", "Background", 0);
    auto* button = Box<eng::Button>(back, "Btn", 0, 0, 100, 100);
    std::string why;
    EXPECT_TRUE(world.GetUi().CanTap(button->GetObject(), why)) << why;
    // The button covers only the top-left 100 by 100 units, far from the centre that is tried for
    // the canvas object.
    EXPECT_FALSE(world.GetUi().CanTap(*back, why));  // the canvas centre is empty
    EXPECT_NE(why.find("nothing takes the pointer"), std::string::npos) << why;

    eng::SceneObject* popup = MakeCanvas("Popup", "Popup", 0);
    Box(popup, "Cover", 0, 0, 1080, 1920);
    EXPECT_FALSE(world.GetUi().CanTap(button->GetObject(), why));
    EXPECT_NE(why.find("is covered by 'Popup/Cover'"), std::string::npos) << why;
    // One hit order for many answers (a sweep) says the same, and goes stale with the UI.
    const eng::UiSystem::HitOrder covered = world.GetUi().CurrentHitOrder();
    std::string whyOrdered;
    EXPECT_FALSE(world.GetUi().CanTap(button->GetObject(), whyOrdered, covered));
    EXPECT_EQ(whyOrdered, why);
    popup->SetActive(false);
    EXPECT_TRUE(world.GetUi().CanTap(button->GetObject(), why, world.GetUi().CurrentHitOrder())) << why;
    // The old snapshot still reports the button as covered although the popup is now hidden, so a
    // new one is needed after every change to the UI.
    EXPECT_FALSE(world.GetUi().CanTap(button->GetObject(), why, covered));

    button->SetInteractable(false);
    EXPECT_FALSE(world.GetUi().CanTap(button->GetObject(), why));
    EXPECT_NE(why.find("is not interactable"), std::string::npos) << why;
    // The button is now both inactive and not interactable, and the reason given is the inactive
    // object.
    button->GetObject().SetActive(false);
    EXPECT_FALSE(world.GetUi().CanTap(button->GetObject(), why));
    EXPECT_NE(why.find("is not active"), std::string::npos) << why;
}

TEST_F(UiTest, DrawListIsInDrawingOrderWithGroupAlpha) {
    // The popup is created first on purpose: the list must follow the sorting layers, not the
    // order of creation.
    eng::SceneObject* popup = MakeCanvas("Popup", "Popup", 0);
    eng::SceneObject* back = MakeCanvas("Back", "Background", 0);
    Box(back, "A", 0, 0, 10, 10);
    eng::Text* text = Box<eng::Text>(popup, "T", 0, 0, 10, 10);
    text->SetText("hello");
    popup->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    const auto items = world.GetUi().BuildDrawList();
    // Only the image and the text are listed; the two canvas objects add no items of their own.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].object->GetName(), "A");
    EXPECT_EQ(items[1].text, "hello");
    // The group's alpha reaches the text's colour although the group sits on the parent canvas.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_EQ(items[1].sortingLayer, "Popup");
}

// A widget whose own flag is off draws its target graphic tinted; its other
// graphics, a screen's canvas group and a white tint leave the look alone.
TEST_F(UiTest, DrawListTintsTheTargetGraphicOfADisabledWidget) {
    eng::SceneObject* canvas = MakeCanvas("Screen", "Default", 0);
    auto* own = Box<eng::Button>(canvas, "Own", 0, 0, 10, 10);
    Box(&own->GetObject(), "Label", 0, 0, 5, 5);
    auto* aimed = Box<eng::Button>(canvas, "Aimed", 20, 0, 10, 10);
    eng::Image* icon = Box(&aimed->GetObject(), "Icon", 20, 0, 5, 5);
    // Points the widget at its child, so the tint must move to Icon and leave the background on
    // Aimed white.
    aimed->m_TargetGraphic = icon;
    auto* plain = Box<eng::Slider>(canvas, "Plain", 40, 0, 10, 10);
    plain->m_DisabledColor = eng::Color::White();
    auto* grouped = Box<eng::Button>(canvas, "Grouped", 60, 0, 10, 10);
    // Only the group is switched off here; the button's own flag stays on, so no tint is expected.
    grouped->GetObject().AddComponent<eng::CanvasGroup>()->SetInteractable(false);
    const auto colorOf = [&](const std::string& aName) {
        // Builds a new draw list on every call, so each check sees the flags as they are at that
        // moment.
        for (const eng::UiDrawItem& item : world.GetUi().BuildDrawList())
            if (item.object->GetName() == aName) return item.color;
        ADD_FAILURE() << aName << " is not drawn";
        // ADD_FAILURE does not leave the function, so a colour still has to be returned.
        return eng::Color::Clear();
    };
    const eng::Color tint = eng::Selectable::DISABLED_TINT;
    for (eng::Selectable* widget : std::vector<eng::Selectable*>{own, aimed, plain}) widget->SetInteractable(false);
    EXPECT_EQ(colorOf("Own"), tint);
    EXPECT_EQ(colorOf("Label"), eng::Color::White());
    EXPECT_EQ(colorOf("Aimed"), eng::Color::White());
    EXPECT_EQ(colorOf("Icon"), tint);
    EXPECT_EQ(colorOf("Plain"), eng::Color::White());
    EXPECT_EQ(colorOf("Grouped"), eng::Color::White());
    own->SetInteractable(true);
    EXPECT_EQ(colorOf("Own"), eng::Color::White());
    // Its interactable flag is still off at this point; disabling the component is enough to end
    // the tint.
    aimed->SetEnabled(false);  // a switched-off widget is no disabled one
    EXPECT_EQ(colorOf("Icon"), eng::Color::White());
}

TEST(Input, KeysAndPointerLastOneFrame) {
    eng::World world;
    eng::Input& input = world.GetInput();
    // A tap is a press and a release within one frame, so down and up are both reported while the
    // key no longer counts as held.
    input.QueueKeyTap(eng::Input::BACK_KEY);
    input.QueuePointerPress({10, 20});
    world.Frame();
    EXPECT_TRUE(input.GetBackKeyDown());
    EXPECT_TRUE(input.GetKeyUp(eng::Key::Escape));
    EXPECT_FALSE(input.GetKey(eng::Key::Escape));
    EXPECT_TRUE(input.IsPointerHeld());
    EXPECT_EQ(input.PointerEvents().size(), 1u);
    world.Frame();
    EXPECT_FALSE(input.GetBackKeyDown());
    EXPECT_TRUE(input.PointerEvents().empty());
    // The press event is gone after its frame, but the pointer stays held because no release was
    // queued.
    EXPECT_TRUE(input.IsPointerHeld());
    input.QueueKeyPress(eng::Key::Return);
    world.Frame();
    // The second frame separates the two states: the key is still held, but it went down a frame
    // earlier.
    world.Frame();
    EXPECT_TRUE(input.GetKey(eng::Key::Return));
    EXPECT_FALSE(input.GetKeyDown(eng::Key::Return));
    EXPECT_EQ(eng::KeyFromName("Escape"), eng::Key::Escape);
    // An unknown name gives Key::None rather than an error.
    EXPECT_EQ(eng::KeyFromName("Bogus"), eng::Key::None);
}

}  // namespace
