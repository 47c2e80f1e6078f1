#pragma once
// Script commands that read the live screens from outside: the texts, active
// and interactable states of their objects, and a JSON dump of them all.
#include <string>
#include <string_view>

namespace eng {
class SceneObject;
class ScriptRunner;
class World;
}  // namespace eng

namespace game {

// The object named "SCREEN/PATH" (or "SCREEN" for the screen's root) of a live
// screen; null with the reason in aError.
[[nodiscard]] eng::SceneObject* FindScreenObject(std::string_view aPath, std::string& aError);

// The live screens as one JSON document: per screen its id and layer, per
// object under it (hierarchy order) its path, active flag and, where present,
// text, sprite, interactable, slider value and rect in canvas units.
[[nodiscard]] std::string DumpLiveScreens();

// expect text SCREEN/PATH TEXT, expect active SCREEN/PATH yes|no,
// expect interactable SCREEN/PATH yes|no, ui dump FILE.
void RegisterUiAutomationCommands(eng::ScriptRunner& aRunner, eng::World& aWorld);

}  // namespace game
