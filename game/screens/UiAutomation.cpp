/*
 * Gives automation scripts a way to check what the live screens show and to write it out as JSON.
 * The expect commands resolve their SCREEN/PATH argument with FindScreenObject, read one component
 * or flag of the object found, and end in Done or in a Fail that names the reason. The dump walks
 * the object tree of each live screen instead. Both routes ask first whether ScreenManager is
 * instantiated, so a run without one gives an error or an empty list.
 */
#include "game/screens/UiAutomation.h"

#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ScreenManager.h"

namespace game {
namespace {

// The yes|no argument of the expect commands; empty when it is neither.
std::optional<bool> ParseYesNo(std::string_view aWord) {
    // The match is exact and case-sensitive: "Yes" comes back empty, and the calling command then
    // fails.
    if (aWord == "yes") return true;
    if (aWord == "no") return false;
    return std::nullopt;
}

const char* YesNo(bool aValue) { return aValue ? "yes" : "no"; }

// Adds an object before its children, so the flat list keeps hierarchy order and the path alone
// carries the depth: child B of A on screen S becomes "S/A/B". A key whose component is missing is
// left out, not set to null.
void DumpObject(const eng::SceneObject& aObject, const std::string& aPath, nlohmann::json& aOut) {
    nlohmann::json entry{{"path", aPath}, {"active", aObject.IsActiveInHierarchy()}};
    if (const auto* text = aObject.GetComponent<eng::Text>()) entry["text"] = text->GetText();
    if (const auto* image = aObject.GetComponent<eng::Image>()) entry["sprite"] = image->GetSprite();
    if (const auto* selectable = aObject.GetComponent<eng::Selectable>())
        entry["interactable"] = selectable->IsInteractable();
    if (const auto* slider = aObject.GetComponent<eng::Slider>()) entry["value"] = slider->GetValue();
    if (aObject.GetComponent<eng::RectTransform>()) {
        const eng::Rect rect = eng::RectTransform::RectOf(aObject);
        entry["rect"] = {rect.x, rect.y, rect.width, rect.height};
    }
    aOut.push_back(std::move(entry));
    for (const eng::SceneObject* child : aObject.GetChildren())
        DumpObject(*child, aPath + "/" + child->GetName(), aOut);
}

}  // namespace

// Narrows down from the outside in: known name, manager present, screen live, object found. aError
// is written on failure alone, so callers test the returned pointer and not the string.
eng::SceneObject* FindScreenObject(std::string_view aPath, std::string& aError) {
    // Without a slash find returns npos, and substr then takes the whole path as the screen name.
    const std::string_view screenName = aPath.substr(0, aPath.find('/'));
    const auto id = ScreenFromName(screenName);
    if (!id) {
        aError = "'" + std::string(screenName) + "' is not a screen";
        return nullptr;
    }
    if (!ScreenManager::IsInstantiated()) {
        aError = "there is no screen manager";
        return nullptr;
    }
    BaseScreen* screen = ScreenManager::Instance()->GetScreen(*id);
    if (!screen) {
        aError = "screen " + std::string(screenName) + " is not live";
        return nullptr;
    }
    eng::SceneObject* target = &screen->GetObject();
    // The 1 is the slash: "SCREEN/Label" has 12 characters, more than 6 + 1, so Find gets "Label".
    // "SCREEN" and "SCREEN/" both give the screen's root.
    if (aPath.size() > screenName.size() + 1) {
        target = target->Find(aPath.substr(screenName.size() + 1));
        if (!target) aError = "no object " + std::string(aPath);
    }
    return target;
}

std::string DumpLiveScreens() {
    nlohmann::json screens = nlohmann::json::array();
    if (ScreenManager::IsInstantiated()) {
        const ScreenManager& manager = *ScreenManager::Instance();
        // Screens come out in the order of their ids, not of their layers.
        for (int i = 0; i < SCREEN_COUNT; ++i) {
            const auto id = static_cast<EScreen>(i);
            const BaseScreen* screen = manager.GetScreen(id);
            if (!screen) continue;
            nlohmann::json objects = nlohmann::json::array();
            DumpObject(screen->GetObject(), std::string(ScreenName(id)), objects);
            screens.push_back({{"id", ScreenName(id)},
                               {"layer", ScreenLayerName(screen->Layer())},
                               {"objects", std::move(objects)}});
        }
    }
    return nlohmann::json{{"screens", std::move(screens)}}.dump(1);
}

void RegisterUiAutomationCommands(eng::ScriptRunner& aRunner, eng::World& /*aWorld*/) {
    aRunner.AddCommand("expect text", 1, -1, "expect text SCREEN/PATH TEXT", [](const eng::ScriptCommand& c) {
        std::string error;
        const eng::SceneObject* object = FindScreenObject(c.args[0], error);
        if (!object) return eng::ScriptStep::Fail("expect text: " + error);
        const auto* label = object->GetComponent<eng::Text>();
        if (!label) return eng::ScriptStep::Fail("expect text: " + c.args[0] + " has no text");
        // The expected text is everything after the path, as written.
        const std::string expected = c.rest.size() > c.args[0].size() ? c.rest.substr(c.args[0].size() + 1) : "";
        // The comparison is exact, inner spaces included. For "SCREEN/Label Hello there" the path
        // has 12 characters, so substr(13) skips it and one separator and leaves "Hello there".
        // With nothing after the path the label must be empty.
        if (label->GetText() == expected) return eng::ScriptStep::Done();
        return eng::ScriptStep::Fail("expect text: " + c.args[0] + " reads \"" + label->GetText() + "\", not \"" +
                                     expected + "\"");
    });
    aRunner.AddCommand("expect active", 2, 2, "expect active SCREEN/PATH yes|no", [](const eng::ScriptCommand& c) {
        // The word is checked before the object, so a misspelt yes or no is reported even when the
        // screen is not live.
        const auto expected = ParseYesNo(c.args[1]);
        if (!expected) return eng::ScriptStep::Fail("expect active: say yes or no, not '" + c.args[1] + "'");
        std::string error;
        const eng::SceneObject* object = FindScreenObject(c.args[0], error);
        if (!object) return eng::ScriptStep::Fail("expect active: " + error);
        if (object->IsActiveInHierarchy() == *expected) return eng::ScriptStep::Done();
        // The state differs from the expected one here, so the actual state is the opposite of
        // *expected.
        return eng::ScriptStep::Fail("expect active: " + c.args[0] + " is " +
                                     (*expected ? "inactive" : "active"));
    });
    aRunner.AddCommand("expect interactable", 2, 2, "expect interactable SCREEN/PATH yes|no",
                       [](const eng::ScriptCommand& c) {
        const auto expected = ParseYesNo(c.args[1]);
        if (!expected) return eng::ScriptStep::Fail("expect interactable: say yes or no, not '" + c.args[1] + "'");
        std::string error;
        const eng::SceneObject* object = FindScreenObject(c.args[0], error);
        if (!object) return eng::ScriptStep::Fail("expect interactable: " + error);
        const auto* selectable = object->GetComponent<eng::Selectable>();
        if (!selectable) return eng::ScriptStep::Fail("expect interactable: " + c.args[0] + " is not a widget");
        if (selectable->IsInteractable() == *expected) return eng::ScriptStep::Done();
        return eng::ScriptStep::Fail(std::string("expect interactable: ") + c.args[0] + " interactable is " +
                                     YesNo(selectable->IsInteractable()));
    });
    aRunner.AddCommand("ui dump", 1, 1, "ui dump FILE", [](const eng::ScriptCommand& c) {
        std::ofstream out(c.args[0], std::ios::binary | std::ios::trunc);
        out << DumpLiveScreens() << "\n";
        // Pushes the buffered text out before the stream is tested; otherwise a write error could
        // surface only in the destructor, after Done was returned. A file that failed to open is
        // caught by the same test.
        out.flush();
        if (!out) return eng::ScriptStep::Fail("ui dump: cannot write " + c.args[0]);
        return eng::ScriptStep::Done();
    });
}

}  // namespace game
