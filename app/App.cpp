#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/CodesCommand.h"
#include "app/DecodeCommand.h"
#include "app/DeskCommand.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioOutput.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/backend/sdl/Screenshots.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/log/Trace.h"
#include "engine/media/MediaSystems.h"
#include "engine/web/HeadlessWebView.h"
#include "engine/web/HelperWebView.h"
#include "engine/web/WebSystems.h"
#include "game/save/DeviceIdentifier.h"
#include "engine/media/PictureFile.h"
#include "engine/media/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/art/Pictures.h"
#include "game/flow/GameContent.h"
#include "game/save/Build.h"
#include "game/save/DataFolderHold.h"
#include "game/save/SaveDump.h"
#include "game/save/SaveRestore.h"
#include "game/save/SavePassKey.h"
#include "game/save/SaveRunFaults.h"
#include "game/save/SaveStore.h"
#include "game/save/StoragePath.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* START_SCENE = "ApplicationStartup";
constexpr int USAGE_ERROR = 2;
// More frames than any run needs (over a year at 30 frames a second), far from any overflow.
constexpr long MAX_FRAMES = 1'000'000'000;
constexpr std::int64_t MEMORY_RECORD_FRAMES = 60 * eng::Time::HEADLESS_FRAME_RATE;  // a virtual minute headless

std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) { gInterrupted = true; }

// An installed game keeps its content in <prefix>/share/skyhunt/content beside <prefix>/bin.
std::string InstalledContentDir() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return {};
    const fs::path content = exe.parent_path().parent_path() / "share" / "skyhunt" / "content";
    return fs::is_directory(content, error) ? content.string() : std::string();
}

std::string DefaultContentDir() {
    if (const char* dir = std::getenv("SKYHUNT_CONTENT"); dir && *dir) return dir;
    if (std::string installed = InstalledContentDir(); !installed.empty()) return installed;
    return SKYHUNT_SOURCE_CONTENT;
}

struct PlayOptions {
    bool headless = false;
    long frames = 0;
    std::string script;
    std::string trace;
    std::string dataDir;
    std::string contentDir;
    std::string clock;
    std::string lang;
    std::string camera;
    bool noGyroscope = false;
    std::string screenshotDir;
    bool frameStats = false;
    std::string audioOut;
    bool render = false;
    std::string screen;  // headless screen size, WxH pixels
};

// Frame work times of a windowed run (without the wait for the next frame).
void PrintFrameStats(std::vector<double> aMilliseconds, const std::string& aRenderer) {
    if (aMilliseconds.empty()) return;
    std::sort(aMilliseconds.begin(), aMilliseconds.end());
    const auto at = [&](double aShare) {
        return aMilliseconds[std::min(aMilliseconds.size() - 1, static_cast<std::size_t>(aShare * aMilliseconds.size()))];
    };
    std::cerr << "frame work: " << aMilliseconds.size() << " frames, median " << at(0.5) << " ms, p99 " << at(0.99)
              << " ms, max " << aMilliseconds.back() << " ms (renderer " << aRenderer << ")\n";
}

// Reads the content and makes its pictures known; an authored sprite without a picture is a content error.
std::unique_ptr<eng::Content> LoadContent(const std::string& aDir, eng::PictureLibrary& aPictures) {
    auto content = eng::Content::Load(aDir);
    game::art::RegisterPictures(aPictures, *content);
    game::art::CheckSpriteNames(*content, aPictures.Names());
    game::CheckGameContent(*content);
    return content;
}

// Writes every picture of the game as DIR/<name>.png ("/" and "#" in names become "_").
int WriteArt(const std::string& aContentDir, const std::string& aOutDir) {
    game::RegisterGameTypes();
    eng::PictureLibrary pictures;
    std::unique_ptr<eng::Content> content;
    try {
        content = LoadContent(aContentDir, pictures);
    } catch (const eng::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    std::error_code error;
    fs::create_directories(aOutDir, error);
    if (error) {
        std::cerr << "error: " << aOutDir << ": cannot be created (" << error.message() << ")\n";
        return 2;
    }
    int written = 0;
    for (const std::string& name : pictures.Names()) {
        const eng::Picture* picture = pictures.Find(name);
        if (!picture) {
            std::cerr << "error: the picture " << name << " could not be made\n";
            return 1;
        }
        std::string file = name;
        for (char& c : file)
            if (c == '/' || c == '#') c = '_';
        std::string why;
        if (!eng::SavePng(picture->image, (fs::path(aOutDir) / (file + ".png")).string(), why)) {
            std::cerr << "error: " << why << "\n";
            return 2;
        }
        ++written;
    }
    std::cout << written << " pictures written to " << aOutDir << "\n";
    return 0;
}


int Play(const PlayOptions& aOptions) {
    std::unique_ptr<eng::FolderLock> dataHold;  // this run's, until it returns
    if (!game::HoldDataFolder(aOptions.dataDir, dataHold)) return game::DATA_FOLDER_IN_USE_EXIT;
    // The platform, chosen once: the desktop window, or headless.
    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::HeadlessBackend> headless;
    if (!aOptions.headless) {
        std::string why;
        window = eng::SdlWindow::Open(eng::WindowSettings{}, why);
        if (!window) {
            std::cerr << "error: cannot open the game window: " << why
                      << "\nUse `skyhunt play --headless` to play without a window.\n";
            return 1;
        }
    } else {
        headless = std::make_unique<eng::HeadlessBackend>();
    }
    eng::Backend* backend = window ? static_cast<eng::Backend*>(window.get()) : headless.get();

    game::RegisterGameTypes();
    std::unique_ptr<eng::Content> content;
    eng::PictureLibrary pictures;
    pictures.SetFileLoader(&eng::LoadPicture);  // pictures authored as files under the content
    try {
        content = LoadContent(aOptions.contentDir, pictures);
    } catch (const eng::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }

    std::unique_ptr<eng::Trace> trace;
    if (!aOptions.trace.empty()) {
        trace = std::make_unique<eng::Trace>(aOptions.trace);
        if (!trace->Ok()) {
            std::cerr << "error: cannot write the trace file " << aOptions.trace << "\n";
            return 2;
        }
        trace->FollowLog();
    }

    // Headless --render: the off-screen target every frame is drawn into; it outlives the world.
    std::unique_ptr<eng::SoftwareTarget> offscreen;
    eng::WorldOptions worldOptions;
    worldOptions.content = content.get();
    worldOptions.trace = trace.get();
    worldOptions.frames = backend;
    worldOptions.dataDir = aOptions.dataDir;
    worldOptions.hasGyroscope = !aOptions.noGyroscope;
    eng::World world(worldOptions);
    auto& renderer = world.Add<eng::Renderer>({eng::FramePhase::Render}, world, &pictures);
    backend->Attach(world);
    // Headless (and --audio-out) mixes in virtual time; a desktop run plays on the sound card.
    if (aOptions.headless || !aOptions.audioOut.empty())
        eng::AudioEngine::Install(world, std::make_unique<eng::HeadlessAudioOutput>(aOptions.audioOut));
    else
        eng::AudioEngine::Install(world, std::make_unique<eng::SdlAudioOutput>());
    // The title's music made beside the frames; a run in virtual time waits for it where it is needed.
    world.Get<eng::AudioEngine>().MakeClipsOnWorker(backend->IsVirtualTime());
    eng::AddMediaSystems(world, backend->IsVirtualTime());
    // The identifier the contest page receives: this install's, or one for this run
    // when the config folder cannot keep one.
    try {
        world.Get<eng::Device>().SetUniqueIdentifier(game::GetOrCreateDeviceIdentifier(eng::XdgConfigHome()));
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("no device identifier kept for this install (") + e.what() +
                          "); this run uses a new one");
        world.Get<eng::Device>().SetUniqueIdentifier(game::NewDeviceIdentifier());
    }
    // The contest page: a browser in its helper process beside the window, trace lines headless.
    if (window)
        eng::AddWebView(world, std::make_unique<eng::HelperWebView>(std::vector<std::string>{eng::DefaultWebViewHelper()}));
    else
        eng::AddWebView(world, std::make_unique<eng::HeadlessWebView>(trace.get()));
    std::string cameraError;
    if (!eng::SetCameraSource(world, aOptions.camera.empty() && !aOptions.headless ? eng::DefaultDesktopCamera() : aOptions.camera,
                              cameraError)) {
        std::cerr << "error: --camera: " << cameraError << "\n";
        return 2;
    }
    if (window) {
        std::string why;
        if (!window->StartDrawing(renderer, why)) {
            std::cerr << "error: cannot draw in the game window: " << why << "\n";
            return 1;
        }
    }
    if (!window && !aOptions.screen.empty()) {
        int w = 0, h = 0;
        char extra = 0;
        if (std::sscanf(aOptions.screen.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 ||
            h > 8192) {
            std::cerr << "error: --screen needs a size such as 540x960 (16 to 8192 pixels a side)\n";
            return 2;
        }
        world.GetUi().SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    }
    if (!window && aOptions.render) {
        const eng::Vector2 size = world.GetUi().ScreenSize();
        std::string why;
        offscreen = eng::SoftwareTarget::Create(static_cast<int>(size.x), static_cast<int>(size.y), pictures, why);
        if (!offscreen) {
            std::cerr << "error: --render: cannot make the off-screen target: " << why << "\n";
            return 1;
        }
        renderer.SetTarget(offscreen.get());
        renderer.SetImageEffectsSupported(offscreen->SupportsImageEffects());
    }
    eng::Screenshots screenshots(world, renderer, window.get(), aOptions.screenshotDir);

    if (!aOptions.lang.empty() && !world.GetLocalization().SetCurrentLanguage(aOptions.lang)) {
        std::cerr << "error: --lang: no texts for language '" << aOptions.lang << "'\n";
        return 2;
    }

    if (!aOptions.clock.empty()) {
        std::string why;
        const auto ticks = eng::calendar::ParseClockSetting(aOptions.clock, why);
        if (!ticks) {
            std::cerr << "error: --clock " << why << "\n";
            return 2;
        }
        world.GetClock().Set(*ticks);
    }

    std::unique_ptr<eng::ScriptRunner> runner;
    if (!aOptions.script.empty()) {
        runner = std::make_unique<eng::ScriptRunner>(world);
        game::RegisterScriptCommands(*runner, world);
        screenshots.AddScriptCommand(*runner);
        std::string error;
        if (!runner->LoadFile(aOptions.script, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
        world.AddInputPoller([r = runner.get()] { r->Tick(); });
    }

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    if (content->FindScene(START_SCENE)) world.LoadScene(START_SCENE);
    if (runner) runner->Tick();  // commands before the first frame run at time 0

    // Without a bound the headless game runs at the frame rate until interrupted;
    // the window shows 60 frames a second, as a desktop display does.
    const bool bounded = aOptions.frames > 0 || runner;
    const int paceFps = window ? eng::SdlWindow::FRAME_RATE : eng::Time::HEADLESS_FRAME_RATE;
    const auto period = std::chrono::microseconds(1'000'000 / paceFps);
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    std::vector<double> workTimes;
    while (!world.IsQuitRequested() && !gInterrupted) {
        if (aOptions.frames > 0 && world.GetTime().frameCount >= aOptions.frames) break;
        const auto start = std::chrono::steady_clock::now();
        if (window) {
            const double seconds = std::chrono::duration<double>(start - last).count();
            window->SetNextFrameDuration(world.GetTime().frameCount == 0 ? 1.0 / paceFps : std::clamp(seconds, 0.001, 0.1));
            last = start;
        }
        world.Frame();
        // Once a virtual minute, the bytes the off-screen target's picture cache holds: a long
        // run tells that bounded cache filling up from memory that leaks.
        if (trace && offscreen && world.GetTime().frameCount % MEMORY_RECORD_FRAMES == 0)
            trace->Write("memory", {{"pictureBytes", offscreen->Rasterizer().CachedPictureBytes()}});
        if (runner && runner->IsFinished() && aOptions.frames == 0) world.RequestQuit();
        if (window && aOptions.frameStats)
            workTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!bounded || window) {
            next += period;
            const auto now = std::chrono::steady_clock::now();
            if (next < now) next = now;  // a slow frame does not make the next ones rush
            std::this_thread::sleep_until(next);
        }
    }
    if (window && aOptions.frameStats) PrintFrameStats(workTimes, window->RendererName());
    world.Quit();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (trace && trace->WriteFailed()) {
        std::cerr << "error: the trace file " << aOptions.trace << " could not be written in full\n";
        return 2;
    }
    if (runner && runner->FailureCount() > 0) {
        std::cerr << "error: " << runner->FailureCount() << " script command(s) failed\n";
        return 1;
    }
    if (const int failed = world.Local<game::SaveRunFaults>().failedSaves; failed > 0) {
        std::cerr << "error: " << failed << " save(s) failed; progress of this run may be lost\n";
        return game::SAVE_FAILED_EXIT;
    }
    return 0;
}

// CLI11's message for a usage error, with the allowed range named for a bad --frames.
std::string UsageMessage(const CLI::ParseError& aError) {
    const std::string text = aError.what();
    if (text.find("--frames") != std::string::npos)
        return "--frames needs a whole number from 0 to " + std::to_string(MAX_FRAMES);
    return text;
}

std::string VersionLine() {
    try {
        return game::VersionText(DefaultContentDir());
    } catch (const std::exception& e) {
        return std::string("skyhunt ") + SKYHUNT_VERSION + " (" + e.what() + ")";
    }
}

// The install's pass key without making one; false (with a message) when it cannot be read.
bool FindPassKey(std::optional<std::string>& aKey) {
    try {
        aKey = game::FindSavePassKey(game::PassKeySourcesFromEnvironment());
        return true;
    } catch (const std::exception& e) {
        std::cerr << "error: the save pass key cannot be read: " << e.what() << "\n";
        return false;
    }
}

std::string SaveFileOf(const std::string& aDataDir) {
    game::SaveSettings settings;
    settings.dataDir = aDataDir;
    return game::SaveStore::FilePathFor(settings);
}

int DumpSave(const std::string& aFile, const std::string& aDataDir) {
    std::optional<std::string> key;
    if (!FindPassKey(key)) return game::DUMP_FAILED;
    // Reading never makes a key: a missing one reads as no key.
    return game::DumpSaveFile(aFile.empty() ? SaveFileOf(aDataDir) : aFile, key.value_or(""), std::cout);
}

int RestoreSave(const std::string& aFile, const std::string& aDataDir) {
    std::optional<std::string> key;
    if (!FindPassKey(key)) return game::RESTORE_UNREADABLE;
    std::unique_ptr<eng::FolderLock> dataHold;  // a running game would write over the restored save
    if (!game::HoldDataFolder(aDataDir, dataHold)) return game::RESTORE_NOT_WRITTEN;
    return game::RestoreSaveFile(aFile, SaveFileOf(aDataDir), key, std::cout, std::cerr);
}

}  // namespace

int Run(int argc, const char* const* argv) {
    CLI::App cli{"skyhunt: a night-sky constellation hunt", "skyhunt"};
    cli.set_version_flag("--version", std::function<std::string()>(VersionLine));
    cli.require_subcommand(0, 1);

    PlayOptions play;
    play.dataDir = game::DefaultDataFolder();
    play.contentDir = DefaultContentDir();
    auto* playCommand = cli.add_subcommand("play", "Play the game (the default)");
    for (CLI::App* target : {&cli, playCommand}) {
        target->add_flag("--headless", play.headless, "No window; virtual time, exactly 1/30 s a frame");
        target->add_option("--frames", play.frames, "Quit after this many frames")
            ->check(CLI::Range(0L, MAX_FRAMES, "0 to " + std::to_string(MAX_FRAMES)));
        target->add_option("--script", play.script, "Automation script to run")->check(CLI::ExistingFile);
        target->add_option("--trace", play.trace, "Write a JSON-lines trace of the run to this file");
        target->add_option("--data-dir", play.dataDir, "Persistent data folder")->capture_default_str();
        target->add_option("--content", play.contentDir, "Authored content folder")->capture_default_str();
        target->add_option("--clock", play.clock, "Start the local clock at this time (2026-12-20T18:00:00)");
        target->add_option("--lang", play.lang, "Language (en or fr)");
        target->add_option("--camera", play.camera, "What the device camera sees: a picture, a folder or v4l2:/dev/videoN");
        target->add_flag("--no-gyroscope", play.noGyroscope, "Play as a device without gyroscope");
        target->add_option("--screenshot-dir", play.screenshotDir, "Folder for the script's screenshots with relative names");
        target->add_flag("--frame-stats", play.frameStats, "Window: print the frames' work times (median, p99) at the end");
        target->add_flag("--render", play.render, "Headless: draw every frame off-screen, as a window would");
        target->add_option("--screen", play.screen, "Headless: the phone's screen in pixels, WxH (default 1080x1920)");
        target->add_option("--audio-out", play.audioOut, "Write what the mixer played to this WAV file (virtual time)");
    }

    auto* saveCommand = cli.add_subcommand("save", "Work with the save file");
    saveCommand->require_subcommand(1);
    auto* dumpCommand = saveCommand->add_subcommand("dump", "Print the save file as JSON (it is never rewritten)");
    std::string dumpFile;
    std::string dumpDataDir = game::DefaultDataFolder();
    dumpCommand->add_option("--file", dumpFile, "The save file (default: the one of the data folder)");
    dumpCommand->add_option("--data-dir", dumpDataDir, "Persistent data folder")->capture_default_str();
    auto* restoreCommand =
        saveCommand->add_subcommand("restore", "Put a kept copy back as the save (the current one is kept aside)");
    std::string restoreFile;
    restoreCommand->add_option("FILE", restoreFile, "The kept copy; it must read with this install's pass key")
        ->required();
    restoreCommand->add_option("--data-dir", dumpDataDir, "Persistent data folder")->capture_default_str();

    auto* artCommand = cli.add_subcommand("art", "Write every picture of the game as PNG files");
    std::string artOut;
    std::string artContent = DefaultContentDir();
    artCommand->add_option("--out", artOut, "Folder to write the pictures into")->required();
    artCommand->add_option("--content", artContent, "Authored content folder")->capture_default_str();

    CodesOptions codes;
    codes.contentDir = DefaultContentDir();
    auto* codesCommand = AddCodesCommand(cli, codes);
    DecodeOptions decode;
    decode.contentDir = DefaultContentDir();
    auto* decodeCommand = AddDecodeCommand(cli, decode);
    DeskOptions desk;
    desk.dataDir = game::DefaultDataFolder();
    desk.contentDir = DefaultContentDir();
    const DeskCommands deskCommands = AddDeskCommand(cli, desk);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with their own output and status 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e);
        std::cerr << "error: " << UsageMessage(e) << "\nRun 'skyhunt --help' for the options.\n";
        return USAGE_ERROR;
    }
    if (*dumpCommand) return DumpSave(dumpFile, dumpDataDir);
    if (*restoreCommand) return RestoreSave(restoreFile, dumpDataDir);
    if (*artCommand) return WriteArt(artContent, artOut);
    if (*codesCommand) return RunCodes(codes);
    if (*decodeCommand) return RunDecode(decode, std::cout);
    if (*deskCommands.desk) return RunDesk(deskCommands, desk);
    return Play(play);
}

}  // namespace app
