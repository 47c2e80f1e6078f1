/*
 * Takes a run from options to exit status: Start builds the session through Open, Frame advances
 * it, and Finish quits the world and picks the status. Open works in dependency order, content and
 * trace before the world that receives pointers to them, the world before its systems, and
 * language, clock and script before the scene loads. A failing step there prints its reason and
 * returns 1 or 2, and Start then drops the half-built session. Signals reach the frame loop
 * through one process-wide flag that InterruptCatcher sets up and clears.
 */
#include "app/Session.h"

#include <atomic>
#include <csignal>
#include <exception>
#include <iostream>

#include "engine/audio/AudioEngine.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/Backend.h"
#include "engine/core/Clock.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/loc/Localization.h"
#include "engine/log/Trace.h"
#include "engine/media/CameraSource.h"
#include "engine/media/DeviceCamera.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/PictureFile.h"
#include "engine/media/PictureLibrary.h"
#include "engine/media/QrDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "engine/web/WebSystems.h"
#include "engine/web/WebViewBackend.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/art/Pictures.h"
#include "game/flow/GameContent.h"
#include "game/save/DeviceIdentifier.h"
#include "game/save/SaveRunFaults.h"

namespace app {

std::unique_ptr<eng::Content> LoadGameContent(const std::string& aDir, eng::PictureLibrary& aPictures) {
    auto content = eng::Content::Load(aDir);
    game::art::RegisterPictures(aPictures, *content);
    // Needs the registration above first, since the sprites are checked against the names the
    // library holds by then.
    game::art::CheckSpriteNames(*content, aPictures.Names());
    game::CheckGameContent(*content);
    return content;
}

Session::Session(eng::Backend& aBackend, SessionOptions aOptions)
    : mBackend(aBackend), mOptions(std::move(aOptions)), mPictures(std::make_unique<eng::PictureLibrary>()) {}

Session::~Session() {
    // The world's last writes (a save at quit) still reach the platform's storage.
    mRunner.reset();
    // The runner was built on this world, so it goes first. The written listener stays in place
    // until the world is gone, then is cleared because it holds a bare pointer to the backend.
    mWorld.reset();
    eng::FileSystem::Native().SetWrittenListener({});
}

std::unique_ptr<Session> Session::Start(eng::Backend& aBackend, const SessionOptions& aOptions, int& aStatus) {
    std::unique_ptr<Session> session(new Session(aBackend, aOptions));
    // On failure the destructor runs on whatever Open had built; members not reached yet are null,
    // and resetting them does nothing.
    aStatus = session->Open();
    if (aStatus != 0) return nullptr;
    return session;
}

int Session::Open() {
    game::RegisterGameTypes();
    mPictures->SetFileLoader(&eng::LoadPicture);  // pictures authored as files under the content
    try {
        mContent = LoadGameContent(mOptions.contentDir, *mPictures);
    } catch (const eng::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }

    if (!mOptions.trace.empty()) {
        mTrace = std::make_unique<eng::Trace>(mOptions.trace);
        if (!mTrace->Ok()) {
            std::cerr << "error: cannot write the trace file " << mOptions.trace << "\n";
            return 2;
        }
        mTrace->FollowLog();
    }

    eng::WorldOptions worldOptions;
    worldOptions.content = mContent.get();
    worldOptions.trace = mTrace.get();
    worldOptions.frames = &mBackend;
    // Without a game save the data folder keeps its default, even if the options name one.
    if (mOptions.gameSave) worldOptions.dataDir = mOptions.dataDir;
    worldOptions.hasGyroscope = mOptions.hasGyroscope;
    mWorld = std::make_unique<eng::World>(worldOptions);
    eng::World& world = *mWorld;
    world.SetCanQuit(mBackend.CanQuit());
    auto& renderer = world.Add<eng::Renderer>({eng::FramePhase::Render}, world, mPictures.get());
    mBackend.Attach(world);
    eng::FileSystem::Native().SetWrittenListener([backend = &mBackend](const std::string& aPath) {
        backend->SyncStorage(aPath);
    });
    auto& audio = eng::AudioEngine::Install(world, mBackend.MakeAudioOutput());
    audio.SetClipWorkPerFrame(mBackend.ClipWorkPerFrame());
    // A platform that makes long clips at once makes them beside the frames (the
    // title's music); a run in virtual time waits for them where they are needed.
    if (mBackend.ClipWorkPerFrame() <= 0) audio.MakeClipsOnWorker(mBackend.IsVirtualTime());
    eng::AddMediaSystems(world, mBackend.IsVirtualTime());
    mBackend.ConfigureCamera(world.Get<eng::DeviceCamera>());
    mBackend.ConfigureQrReader(world.Get<eng::QrDecoder>());
    // The identifier the contest page receives: this install's, or one for this run
    // when the config folder cannot keep one.
    auto& device = world.Get<eng::Device>();
    // Without a game save the config folder is not touched at all.
    if (!mOptions.gameSave) {
        device.SetUniqueIdentifier(game::NewDeviceIdentifier());
    } else {
        try {
            device.SetUniqueIdentifier(game::GetOrCreateDeviceIdentifier(eng::XdgConfigHome()));
        } catch (const std::exception& e) {
            eng::Log::Warning(std::string("no device identifier kept for this install (") + e.what() +
                              "); this run uses a new one");
            device.SetUniqueIdentifier(game::NewDeviceIdentifier());
        }
    }
    eng::AddWebView(world, mBackend.MakeWebView(mTrace.get()));
    // A camera named in the options wins, and the backend is then not asked for its default. A
    // null default leaves the camera's source as it was.
    if (!mOptions.camera.empty()) {
        std::string cameraError;
        if (!eng::SetCameraSource(world, mOptions.camera, cameraError)) {
            std::cerr << "error: --camera: " << cameraError << "\n";
            return 2;
        }
    } else if (auto camera = mBackend.MakeDefaultCamera()) {
        world.Get<eng::DeviceCamera>().SetSource(std::move(camera));
    }
    std::string why;
    if (!mBackend.StartDrawing(renderer, why)) {
        std::cerr << "error: cannot start drawing: " << why << "\n";
        return 1;
    }

    if (!mOptions.lang.empty() && !world.GetLocalization().SetCurrentLanguage(mOptions.lang)) {
        std::cerr << "error: --lang: no texts for language '" << mOptions.lang << "'\n";
        return 2;
    }
    if (!mOptions.clock.empty()) {
        const auto ticks = eng::calendar::ParseClockSetting(mOptions.clock, why);
        if (!ticks) {
            std::cerr << "error: --clock " << why << "\n";
            return 2;
        }
        world.GetClock().Set(*ticks);
    }

    // Commands go in before LoadFile reads the script: the game's, then the backend's, then those
    // beforeStart adds.
    if (!mOptions.script.empty()) {
        mRunner = std::make_unique<eng::ScriptRunner>(world);
        game::RegisterScriptCommands(*mRunner, world);
        mBackend.AddScriptCommands(*mRunner, mOptions.screenshotDir);
    }
    if (mOptions.beforeStart) mOptions.beforeStart(world, mRunner.get());
    if (mRunner) {
        std::string error;
        if (!mRunner->LoadFile(mOptions.script, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
        // The poller keeps a bare pointer to the runner, so no frame may run once mRunner is
        // reset.
        world.AddInputPoller([r = mRunner.get()] { r->Tick(); });
    }

    // A scene the content lacks is skipped without an error, and an empty name leaves the loading
    // to the caller.
    if (!mOptions.startScene.empty() && mContent->FindScene(mOptions.startScene)) world.LoadScene(mOptions.startScene);
    if (mRunner) mRunner->Tick();  // commands before the first frame run at time 0
    return 0;
}

namespace {

std::atomic<bool> gInterrupted{false};
int gCatchers = 0;  // catchers alive, on the main thread

extern "C" void OnInterrupt(int) { gInterrupted = true; }

}  // namespace

InterruptCatcher::InterruptCatcher() {
    // Only the outermost catcher clears the flag and installs the handlers. With one made before
    // Start, RunToEnd's own finds the count at 1 and returns here, so an interrupt from the
    // start-up is still set and ends the loop before its first frame.
    if (gCatchers++ > 0) return;
    gInterrupted = false;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

InterruptCatcher::~InterruptCatcher() {
    // An inner catcher takes the count from 2 to 1 and leaves the handlers alone; the last one
    // restores the default action, not a handler set earlier.
    if (--gCatchers > 0) return;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    gInterrupted = false;
}

bool InterruptCatcher::Interrupted() { return gInterrupted; }

int Session::RunToEnd() {
    // Lives until Finish has returned, so a second signal during the quit only sets the flag again
    // and does not kill the process.
    const InterruptCatcher catcher;
    mBackend.RunFrames([this] { return !InterruptCatcher::Interrupted() && Frame(); });
    return Finish();
}

bool Session::Frame() {
    eng::World& world = *mWorld;
    if (world.IsQuitRequested()) return false;
    // Tested before the frame: with frames = 3, the call that finds frameCount at 3 runs nothing.
    if (mOptions.frames > 0 && world.GetTime().frameCount >= mOptions.frames) return false;
    world.Frame();
    // The frame that ends the script still returns true; the next call sees the quit request and
    // returns false.
    if (mRunner && mRunner->IsFinished() && mOptions.frames == 0) world.RequestQuit();
    return true;
}

int Session::Finish() {
    // Quitting comes before the checks so that trace writes and saves made while quitting count
    // too. The first failure found decides the status: a failed script command together with a
    // failed save gives 1.
    mWorld->Quit();
    if (mTrace && mTrace->WriteFailed()) {
        std::cerr << "error: the trace file " << mOptions.trace << " could not be written in full\n";
        return 2;
    }
    if (mRunner && mRunner->FailureCount() > 0) {
        std::cerr << "error: " << mRunner->FailureCount() << " script command(s) failed\n";
        return 1;
    }
    if (mOptions.gameSave) {
        if (const int failed = mWorld->Local<game::SaveRunFaults>().failedSaves; failed > 0) {
            std::cerr << "error: " << failed << " save(s) failed; progress of this run may be lost\n";
            return game::SAVE_FAILED_EXIT;
        }
    }
    return 0;
}

}  // namespace app
