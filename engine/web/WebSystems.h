#pragma once
// The world's web view and its script commands.
#include <memory>

namespace eng {

class ScriptRunner;
class WebViewBackend;
class World;

// Adds the WebView system (input phase) with aBackend: the helper's browser on
// the desktop, HeadlessWebView in headless runs.
void AddWebView(World& aWorld, std::unique_ptr<WebViewBackend> aBackend);
// web finish STATUS | web close: a script answers for a headless page.
void RegisterWebScriptCommands(ScriptRunner& aRunner, World& aWorld);

}  // namespace eng
