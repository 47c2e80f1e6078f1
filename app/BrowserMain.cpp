// The page's program: the game on the browser backend. The page (web/) has
// mounted the data folder from IndexedDB and preloaded the content before this
// runs; the browser then calls the frames, so everything here lives on the heap.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/browser/BrowserBackend.h"
#include "engine/backend/browser/BrowserWebView.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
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
#include "game/save/DeviceIdentifier.h"

namespace {

constexpr const char* START_SCENE = "ApplicationStartup";

// Everything the running game holds; made once and kept until the page closes.
struct Page {
    std::unique_ptr<eng::BrowserBackend> backend;
    eng::PictureLibrary pictures;
    std::unique_ptr<eng::Content> content;
    std::unique_ptr<eng::World> world;
};

int Start(Page& aPage) {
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
    try {
        aPage.content = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
        game::art::RegisterPictures(aPage.pictures, *aPage.content);
        game::art::CheckSpriteNames(*aPage.content, aPage.pictures.Names());
    } catch (const eng::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }

    eng::WorldOptions options;
    options.content = aPage.content.get();
    options.frames = aPage.backend.get();
    options.dataDir = root + "/data/skyhunt";
    aPage.world = std::make_unique<eng::World>(options);
    eng::World& world = *aPage.world;
    auto& renderer = world.Add<eng::Renderer>({eng::FramePhase::Render}, world, &aPage.pictures);
    aPage.backend->Attach(world);
    eng::AudioEngine::Install(world, std::make_unique<eng::SdlAudioOutput>());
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
    if (aPage.content->FindScene(START_SCENE)) world.LoadScene(START_SCENE);
    aPage.backend->RunFrames([&world] { world.Frame(); });
    return 0;
}

}  // namespace

int main() {
    // Kept for the page's lifetime: the browser calls the frames after main returns.
    static Page* page = new Page();
    return Start(*page);
}
