// The page's program: the game on the browser backend. The page (web/) has
// mounted the data folder from IndexedDB and preloaded the content before this
// runs; the browser then calls the frames, so everything here lives on the heap.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/BrowserVenue.h"
#include "app/Session.h"
#include "engine/backend/browser/BrowserBackend.h"
#include "engine/world/World.h"

namespace {

// Everything the running game holds; made once and kept until the page closes.
struct Page {
    std::unique_ptr<eng::BrowserBackend> backend;
    std::unique_ptr<app::Session> session;
};

// What a test run asks for (the page hands a test's arguments over; a visit has none).
struct TestRun {
    std::string trace;   // --trace FILE (the browser tests read /dev/stdout on the console)
    std::string script;  // --script FILE, written into the page's memory by the test
    std::string clock;   // --clock 2026-12-20T18:00:00: the local clock starts there
    std::string lang;    // --lang en|fr: the game's language (a visit takes the browser's)
    std::string renderDriver = "auto";  // --render-driver auto|gpu|software: WebGL where the browser gives it, or not
};

// The test run's options; false with a message for anything else.
bool ParseTestRun(int aArgc, char** aArgv, TestRun& aRun) {
    for (int i = 1; i < aArgc; ++i) {
        const std::string option = aArgv[i];
        std::string* value = option == "--trace"    ? &aRun.trace
                             : option == "--script" ? &aRun.script
                             : option == "--clock"  ? &aRun.clock
                             : option == "--lang"   ? &aRun.lang
                             : option == "--render-driver" ? &aRun.renderDriver
                                                    : nullptr;
        if (value && i + 1 < aArgc) {
            *value = aArgv[++i];
        } else {
            std::cerr << "error: the page takes only --trace FILE, --script FILE, --clock TIME, --lang en|fr and "
                         "--render-driver auto|gpu|software, not "
                      << option << "\n";
            return false;
        }
    }
    return true;
}

int Start(Page& aPage, const TestRun& aRun) {
    // The data folder (the save) and the config folder (the pass key, the device
    // identifier) both live on the IndexedDB mount.
    const std::string root = eng::BrowserBackend::PERSISTENT_ROOT;
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);

    std::string why;
    eng::BackendSettings settings;
    settings.renderDriver = aRun.renderDriver;
    aPage.backend = eng::BrowserBackend::Open(settings, why);
    if (!aPage.backend) {
        std::cerr << "error: cannot draw on the page: " << why << "\n";
        return 1;
    }
    app::UseServedVenue(SKYHUNT_SOURCE_CONTENT);
    app::SessionOptions options;
    options.contentDir = SKYHUNT_SOURCE_CONTENT;
    options.dataDir = root + "/data/skyhunt";
    options.trace = aRun.trace;
    options.script = aRun.script;
    options.clock = aRun.clock;
    options.lang = aRun.lang;
    int status = 0;
    aPage.session = app::Session::Start(*aPage.backend, options, status);
    if (!aPage.session) return status;
    // The page's frames run on whatever the world asks: the player leaves by closing the tab.
    aPage.backend->RunFrames([session = aPage.session.get()] {
        session->World().Frame();
        return true;
    });
    return 0;
}

}  // namespace

int main(int aArgc, char** aArgv) {
    TestRun run;
    if (!ParseTestRun(aArgc, aArgv, run)) return 2;
    // Kept for the page's lifetime: the browser calls the frames after main returns.
    static Page* page = new Page();
    return Start(*page, run);
}
