/*
 * Adds script commands that play touch input into a world: a tap on a widget picked by number, a
 * tap at a relative position and a timed drag. Each checks its text arguments first and returns a
 * failed step before sending input. Widgets come from the object trees of the manager's screens,
 * positions are fractions scaled by the screen size. The taps finish in the same call, while the
 * drag leaves a waiting step that moves and then releases the pointer.
 */
#include "game/screens/RandomInputCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/CharConv.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ScreenManager.h"

namespace game {
namespace {

// Widgets under aObject (itself included) that a tap at their centre would reach.
void CollectTappable(eng::SceneObject& aObject, const eng::UiSystem& aUi, std::vector<eng::SceneObject*>& aOut) {
    // An inactive object ends the walk for its whole subtree; an active one that cannot be tapped
    // is only left out, and its children are still visited.
    if (!aObject.IsActiveInHierarchy()) return;
    std::string whyNot;
    if (aObject.GetComponent<eng::Selectable>() && aUi.CanTap(aObject, whyNot)) aOut.push_back(&aObject);
    for (eng::SceneObject* child : aObject.GetChildren()) CollectTappable(*child, aUi, aOut);
}

std::vector<eng::SceneObject*> TappableWidgets(const eng::UiSystem& aUi) {
    std::vector<eng::SceneObject*> widgets;
    if (!ScreenManager::IsInstantiated()) return widgets;
    const ScreenManager& manager = *ScreenManager::Instance();
    // Screens go by rising id and each tree parent first, so the same N meets the same widget
    // while the tappable set is unchanged.
    for (int i = 0; i < SCREEN_COUNT; ++i)
        if (BaseScreen* screen = manager.GetScreen(static_cast<EScreen>(i)))
            CollectTappable(screen->GetObject(), aUi, widgets);
    return widgets;
}

bool ParseFraction(const std::string& aText, float& aOut) {
    const auto [end, ec] = eng::FromChars(aText.data(), aText.data() + aText.size(), aOut);
    // The whole text has to be consumed, so "0.5x" fails, and NaN fails the range test. aOut may
    // already be changed when this returns false.
    return ec == std::errc() && end == aText.data() + aText.size() && aOut >= 0.0f && aOut <= 1.0f;
}

}  // namespace

void RegisterRandomInputCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    // The commands keep this pointer, so the world has to outlive every later run of them.
    eng::World* world = &aWorld;
    aRunner.AddCommand("tap any", 1, 1, "tap any N", [world](const eng::ScriptCommand& c) {
        std::uint64_t pick = 0;
        const std::string& text = c.args[0];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pick);
        if (ec != std::errc() || end != text.data() + text.size())
            return eng::ScriptStep::Fail("tap any needs a whole number >= 0");
        const std::vector<eng::SceneObject*> widgets = TappableWidgets(world->GetUi());
        if (widgets.empty()) return eng::ScriptStep::Done();
        // Any N maps into the list: 7 with 3 widgets takes index 1. An empty list has already
        // returned, as the remainder would divide by zero.
        const eng::Vector2 point = world->GetUi().ScreenCentreOf(*widgets[pick % widgets.size()]);
        world->GetInput().TouchTap(point);
        return eng::ScriptStep::Done();
    });
    aRunner.AddCommand("tap at", 2, 2, "tap at X Y", [world](const eng::ScriptCommand& c) {
        float x = 0, y = 0;
        if (!ParseFraction(c.args[0], x) || !ParseFraction(c.args[1], y))
            return eng::ScriptStep::Fail("tap at needs a position from 0 to 1 of the screen");
        const eng::Vector2 screen = world->GetUi().ScreenSize();
        world->GetInput().TouchTap({x * screen.x, y * screen.y});
        return eng::ScriptStep::Done();
    });
    aRunner.AddCommand("drag", 4, 5, "drag X1 Y1 X2 Y2 [SECONDS]", [world](const eng::ScriptCommand& c) {
        float values[4];
        for (int i = 0; i < 4; ++i)
            if (!ParseFraction(c.args[static_cast<std::size_t>(i)], values[i]))
                return eng::ScriptStep::Fail("drag needs positions from 0 to 1 of the screen");
        double seconds = 0.3;
        if (c.args.size() == 5) {
            float parsed = 0;
            const std::string& text = c.args[4];
            const auto [end, ec] = eng::FromChars(text.data(), text.data() + text.size(), parsed);
            // The negated comparison refuses NaN as well.
            if (ec != std::errc() || end != text.data() + text.size() || !(parsed >= 0.0f) || parsed > 60.0f)
                return eng::ScriptStep::Fail("drag needs a number of seconds from 0 to 60");
            seconds = parsed;
        }
        const eng::Vector2 screen = world->GetUi().ScreenSize();
        const eng::Vector2 from{values[0] * screen.x, values[1] * screen.y};
        const eng::Vector2 to{values[2] * screen.x, values[3] * screen.y};
        world->GetInput().QueuePointerPress(from);
        const double start = world->GetTime().unscaledTime;  // a paused game still lets the finger go
        // The finger moves once a frame and lifts in the frame the time is up.
        return eng::ScriptStep::Wait([world, from, to, start, seconds]() {
            // A duration of 0 counts as finished, which avoids a division by zero, and the cap at
            // 1 keeps a late frame from passing the end point. With 0.3 seconds, 0.15 elapsed
            // gives 0.5: a drag from x 100 to 300 is then at 200.
            const double share = seconds <= 0 ? 1.0 : std::min(1.0, (world->GetTime().unscaledTime - start) / seconds);
            const float t = static_cast<float>(share);
            const eng::Vector2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            world->GetInput().QueuePointerMove(at);
            if (share < 1.0) return eng::ScriptStep::Wait({});
            world->GetInput().QueuePointerRelease(to);
            return eng::ScriptStep::Done();
        });
    });
}

}  // namespace game
