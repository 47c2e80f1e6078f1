/*
 * Lets a script drive and check the screens, and registers the component, asset and
 * animation-state types they are built from. The tap and back commands go through the input system
 * as a player's actions would, while show, hide and expect screen call the ScreenManager directly.
 * A command that cannot go ahead fails its step with its own name and the reason. Success of show
 * or hide means the manager accepted the request, not that the transition has finished.
 */
#include "game/screens/ScreenRegistration.h"

#include <any>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/anim/StateBehaviour.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/world/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/screens/AnimatedScreenTransition.h"
#include "game/screens/BaseAppScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreenStateBehaviours.h"
#include "game/screens/RandomInputCommands.h"
#include "game/screens/ReachWatch.h"
#include "game/screens/UiAutomation.h"

namespace game {

void RegisterScreenTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<ScreenManager>();
    registry.Register<BaseScreen>();
    registry.Register<BaseAppScreen>();
    registry.Register<AnimatedScreenTransition>();
    registry.Register<ScreenLayer>();
    registry.RegisterDataAsset<ScreenMap>();
    registry.RegisterDataAsset<ScreenLayerMap>();
    // State behaviours have a registry of their own, apart from components and data assets.
    eng::StateBehaviourRegistry::Get().Register<ScreenActivate>();
    eng::StateBehaviourRegistry::Get().Register<ScreenDeactivate>();
}

}  // namespace game

namespace game {
namespace {

// Walks the ids from 0 to SCREEN_COUNT - 1, so the names come in enumeration order, not in layer
// order: two live screens read "A, B". It serves the failure text of expect screen.
std::string LiveScreens(const ScreenManager& aManager) {
    std::string out;
    for (int i = 0; i < SCREEN_COUNT; ++i)
        if (aManager.HaveScreen(static_cast<EScreen>(i))) {
            if (!out.empty()) out += ", ";
            out += ScreenName(static_cast<EScreen>(i));
        }
    return out.empty() ? "none" : out;
}

}  // namespace

// The commands keep a plain pointer to the world and use it each time they run, so the world must
// outlive the runner's use of them.
void RegisterScreenScriptCommands(eng::ScriptRunner& aRunner, eng::World& aWorld) {
    eng::World* world = &aWorld;
    // tap MainMenu/BtnScan: a press and a release at the element's centre, as a finger would.
    aRunner.AddCommand("tap", 1, 1, "tap SCREEN/PATH", [world](const eng::ScriptCommand& c) {
        std::string error;
        eng::SceneObject* target = FindScreenObject(c.args[0], error);
        if (!target) return eng::ScriptStep::Fail("tap: " + error);
        std::string whyNot;
        // Asked before the touch is sent, so a target that cannot be tapped fails the step with
        // the reason instead of sending a touch that misses it.
        if (!world->GetUi().CanTap(*target, whyNot)) return eng::ScriptStep::Fail("tap: " + whyNot);
        const eng::Vector2 point = world->GetUi().ScreenCentreOf(*target);
        world->GetInput().TouchTap(point);
        return eng::ScriptStep::Done();
    });
    RegisterUiAutomationCommands(aRunner, aWorld);
    // Random play (the soak run): tap any N, tap at X Y, drag.
    RegisterRandomInputCommands(aRunner, aWorld);
    // The scenario suite's sweep: the trace says which widgets on screen a finger cannot reach.
    if (const char* watch = std::getenv("SKYHUNT_REACH_WATCH"); watch && std::string_view(watch) == "1")
        if (eng::Trace* trace = aWorld.GetTrace()) WatchReach(aWorld, *trace);
    // The step is done once the key is queued, even if no screen answers it; a script that depends
    // on the outcome has to check it separately.
    aRunner.AddCommand("back", 0, 0, "back", [world](const eng::ScriptCommand&) {
        world->GetInput().QueueKeyTap(eng::Input::BACK_KEY);
        return eng::ScriptStep::Done();
    });
    // show TutoPopup 1: opens a screen as game logic would, registered in the history; a number
    // parameter is passed as an int, "true"/"false" as a bool, anything else as a string.
    aRunner.AddCommand("show", 1, 2, "show SCREEN [PARAMETER]", [](const eng::ScriptCommand& c) {
        const auto id = ScreenFromName(c.args[0]);
        if (!id) return eng::ScriptStep::Fail("show: '" + c.args[0] + "' is not a screen");
        // Tested before Instance() is dereferenced, so a script run without a manager gets a
        // failed step.
        if (!ScreenManager::IsInstantiated()) return eng::ScriptStep::Fail("show: there is no screen manager");
        ScreenManager& manager = *ScreenManager::Instance();
        bool shown = false;
        if (c.args.size() < 2) {
            shown = manager.Show(*id, EScreenHistory::Register);
        } else {
            const std::string& text = c.args[1];
            // The type held in the std::any matters, because a std::any_cast to a value succeeds
            // only for the exact type stored. The text stays a std::string unless a branch below
            // replaces it: "true" becomes a bool, "12" the int 12, "Bear" stays text.
            std::any parameter = text;
            if (text == "true" || text == "false") {
                parameter = text == "true";
            } else if (!text.empty() && text.find_first_not_of("-0123456789") == std::string::npos) {
                // Text can pass the character test and still not convert: "-" has no digits and
                // "99999999999" does not fit a 32-bit int. std::stoi throws for both, and the step
                // fails rather than ending the script run with an exception.
                try {
                    parameter = std::stoi(text);
                } catch (const std::exception&) {
                    return eng::ScriptStep::Fail("show: '" + text + "' is not a usable number");
                }
            }
            shown = manager.ShowWithParameter(*id, std::move(parameter), EScreenHistory::Register);
        }
        if (!shown) return eng::ScriptStep::Fail("show: the screen manager refused " + c.args[0]);
        return eng::ScriptStep::Done();
    });
    aRunner.AddCommand("hide", 1, 1, "hide SCREEN", [](const eng::ScriptCommand& c) {
        const auto id = ScreenFromName(c.args[0]);
        if (!id) return eng::ScriptStep::Fail("hide: '" + c.args[0] + "' is not a screen");
        if (!ScreenManager::IsInstantiated()) return eng::ScriptStep::Fail("hide: there is no screen manager");
        if (!ScreenManager::Instance()->Hide(*id)) return eng::ScriptStep::Fail("hide: the screen manager refused " + c.args[0]);
        return eng::ScriptStep::Done();
    });
    // Asks HaveScreen, which turns true only from the frame after a show was accepted, so a check
    // in the same frame as the show still fails. The failure lists the live screens.
    aRunner.AddCommand("expect screen", 1, 1, "expect screen ID", [](const eng::ScriptCommand& c) {
        const auto id = ScreenFromName(c.args[0]);
        if (!id) return eng::ScriptStep::Fail("expect screen: '" + c.args[0] + "' is not a screen");
        if (!ScreenManager::IsInstantiated()) return eng::ScriptStep::Fail("expect screen: there is no screen manager");
        const ScreenManager& manager = *ScreenManager::Instance();
        if (manager.HaveScreen(*id)) return eng::ScriptStep::Done();
        return eng::ScriptStep::Fail("expect screen: " + c.args[0] + " is not live (live: " + LiveScreens(manager) + ")");
    });
}

}  // namespace game
