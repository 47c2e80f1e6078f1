/*
 * Adds the "show" script command, which resolves a screen name to an id and passes it to the
 * ScreenManager singleton.
 */
#include "game/hunt/HuntCommands.h"

#include <string>

#include "engine/automation/ScriptRunner.h"
#include "game/screens/ScreenManager.h"

namespace game {

void RegisterHuntCommands(eng::ScriptRunner& aRunner, eng::World& /*aWorld*/) {
    aRunner.AddCommand("show", 1, 2, "show SCREEN [TEXT]", [](const eng::ScriptCommand& c) {
        // Three failures have their own message: an unknown name, no manager yet, and a refusal by
        // the manager. Instance() is dereferenced only once IsInstantiated() has held.
        const auto id = ScreenFromName(c.args[0]);
        if (!id) return eng::ScriptStep::Fail("show: '" + c.args[0] + "' is not a screen");
        if (!ScreenManager::IsInstantiated()) return eng::ScriptStep::Fail("show: there is no screen manager");
        ScreenManager& manager = *ScreenManager::Instance();
        const bool shown = c.args.size() > 1
                               ? manager.ShowWithParameter(*id, std::string(c.args[1]), EScreenHistory::Register)
                               : manager.Show(*id, EScreenHistory::Register);
        if (!shown) return eng::ScriptStep::Fail("show: the screen manager refused " + c.args[0]);
        return eng::ScriptStep::Done();
    });
}

}  // namespace game
