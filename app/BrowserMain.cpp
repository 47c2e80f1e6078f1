// The page's program: the game on the browser backend. The page (web/) has
// mounted the data folder from IndexedDB and preloaded the content before this
// runs; the browser then calls the frames, so everything here lives on the heap.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/BrowserVenue.h"
#include "engine/audio/AudioEngine.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/browser/BrowserBackend.h"
#include "engine/backend/browser/BrowserWebView.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/core/Clock.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/log/Trace.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/PictureFile.h"
#include "engine/media/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"
#include "engine/web/WebSystems.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/art/Pictures.h"
#include "game/flow/GameContent.h"
#include "game/save/DeviceIdentifier.h"

namespace {

constexpr const char* START_SCENE = "ApplicationStartup";
// Seconds of each frame that may go to making long sound clips.
constexpr double CLIP_WORK_PER_FRAME = 0.02;

// Everything the running game holds; made once and kept until the page closes.
struct Page {
    std::unique_ptr<eng::BrowserBackend> backend;
    eng::PictureLibrary pictures;
    std::unique_ptr<eng::Content> content;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::Trace> trace;
    std::unique_ptr<eng::ScriptRunner> runner;
};

// What a test run asks for (the page hands a test's arguments over; a visit has none).
struct TestRun {
    std::string trace;   // --trace FILE (the browser tests read /dev/stdout on the console)
    std::string script;  // --script FILE, written into the page's memory by the test
    std::string clock;   // --clock 2026-12-20T18:00:00: the local clock starts there
};

// The test run's options; false with a message for anything else.
bool ParseTestRun(int aArgc, char** aArgv, TestRun& aRun) {
    for (int i = 1; i < aArgc; ++i) {
        const std::string option = aArgv[i];
        if ((option == "--trace" || option == "--script" || option == "--clock") && i + 1 < aArgc) {
            (option == "--trace" ? aRun.trace : option == "--script" ? aRun.script : aRun.clock) = aArgv[++i];
        } else {
            std::cerr << "error: the page takes only --trace FILE, --script FILE and --clock TIME, not " << option
                      << "\n";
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
    aPage.backend = eng::BrowserBackend::Open(why);
    if (!aPage.backend) {
        std::cerr << "error: cannot draw on the page: " << why << "\n";
        return 1;
    }
    game::RegisterGameTypes();
    aPage.pictures.SetFileLoader(&eng::LoadPicture);
    app::UseServedVenue(SKYHUNT_SOURCE_CONTENT);
    try {
        aPage.content = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
        game::art::RegisterPictures(aPage.pictures, *aPage.content);
        game::art::CheckSpriteNames(*aPage.content, aPage.pictures.Names());
        game::CheckGameContent(*aPage.content);
    } catch (const eng::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }

    if (!aRun.trace.empty()) {
        aPage.trace = std::make_unique<eng::Trace>(aRun.trace);
        if (!aPage.trace->Ok()) {
            std::cerr << "error: cannot write the trace file " << aRun.trace << "\n";
            return 2;
        }
        aPage.trace->FollowLog();
    }

    eng::WorldOptions options;
    options.content = aPage.content.get();
    options.trace = aPage.trace.get();
    options.frames = aPage.backend.get();
    options.dataDir = root + "/data/skyhunt";
    aPage.world = std::make_unique<eng::World>(options);
    eng::World& world = *aPage.world;
    world.SetCanQuit(false);  // a page cannot close its own tab
    auto& renderer = world.Add<eng::Renderer>({eng::FramePhase::Render}, world, &aPage.pictures);
    aPage.backend->Attach(world);
    // The title's music takes seconds to make on a phone: made a share of each frame while the title shows.
    eng::AudioEngine::Install(world, std::make_unique<eng::SdlAudioOutput>()).SetClipWorkPerFrame(CLIP_WORK_PER_FRAME);
    eng::AddMediaSystems(world, false);
    aPage.backend->AttachMedia(world);
    try {
        world.Get<eng::Device>().SetUniqueIdentifier(game::GetOrCreateDeviceIdentifier(eng::XdgConfigHome()));
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("no device identifier kept in this browser (") + e.what() +
                          "); this visit uses a new one");
        world.Get<eng::Device>().SetUniqueIdentifier(game::NewDeviceIdentifier());
    }
    eng::AddWebView(world, std::make_unique<eng::BrowserWebView>());
    if (!aPage.backend->StartDrawing(renderer, why)) {
        std::cerr << "error: cannot draw on the page: " << why << "\n";
        return 1;
    }
    if (!aRun.clock.empty()) {
        const auto ticks = eng::calendar::ParseClockSetting(aRun.clock, why);
        if (!ticks) {
            std::cerr << "error: --clock " << why << "\n";
            return 2;
        }
        world.GetClock().Set(*ticks);
    }
    if (!aRun.script.empty()) {
        aPage.runner = std::make_unique<eng::ScriptRunner>(world);
        game::RegisterScriptCommands(*aPage.runner, world);
        std::string error;
        if (!aPage.runner->LoadFile(aRun.script, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
        world.AddInputPoller([r = aPage.runner.get()] { r->Tick(); });
    }
    if (aPage.content->FindScene(START_SCENE)) world.LoadScene(START_SCENE);
    if (aPage.runner) aPage.runner->Tick();  // commands before the first frame run at time 0
    aPage.backend->RunFrames([&world] { world.Frame(); });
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
