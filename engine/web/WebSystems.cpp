/*
 * Puts a web view into a world's input phase and gives scripts two commands that act as the page's
 * outside world. Both look the page up when they run, so they can be registered before the view is
 * added.
 */
#include "engine/web/WebSystems.h"

#include "engine/automation/ScriptRunner.h"
#include "engine/web/ScriptedPage.h"
#include "engine/web/WebView.h"
#include "engine/world/World.h"

namespace eng {
namespace {

// The page of aWorld's web view that a script answers for, or none (a real browser).
ScriptedPage* HeadlessPage(World& aWorld) {
    // Null covers two cases, a world without a web view and a backend that isn't scripted; the
    // commands report both alike.
    WebView* view = aWorld.TryGet<WebView>();
    return view ? dynamic_cast<ScriptedPage*>(&view->Backend()) : nullptr;
}

}  // namespace

void AddWebView(World& aWorld, std::unique_ptr<WebViewBackend> aBackend) {
    aWorld.Add<WebView>({FramePhase::Input}, std::move(aBackend));
}

void RegisterWebScriptCommands(ScriptRunner& aRunner, World& aWorld) {
    // The stored commands keep this pointer, so the world must outlive their use.
    World* world = &aWorld;
    aRunner.AddCommand("web finish", 1, 1, "web finish STATUS", [world](const ScriptCommand& aCommand) {
        const std::string& word = aCommand.args[0];
        // Checked before std::stoi, which would throw on text without digits: "404" passes, "-1"
        // and "2000" fail.
        if (word.empty() || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos)
            return ScriptStep::Fail("web finish takes an HTTP status (0 to 999), not \"" + word + "\"");
        ScriptedPage* page = HeadlessPage(*world);
        if (!page) return ScriptStep::Fail("web finish needs the headless web view");
        if (!page->Finish(std::stoi(word))) return ScriptStep::Fail("no web page is open");
        return ScriptStep::Done();
    });
    aRunner.AddCommand("web close", 0, 0, "web close", [world](const ScriptCommand&) {
        ScriptedPage* page = HeadlessPage(*world);
        if (!page) return ScriptStep::Fail("web close needs the headless web view");
        if (!page->RequestClose()) return ScriptStep::Fail("no web page is open");
        return ScriptStep::Done();
    });
}

}  // namespace eng
