/*
 * Ties the desktop's parts into one Backend: the window, the sound output, the web view, the
 * webcam and the screenshot command. The entry turns the general settings into window settings and
 * opens the backend, which exists only if its window could be opened. RunFrames then paces the
 * program in real time. Attach and StartDrawing hand over the world and the renderer, and
 * AddScriptCommands needs both to have come first.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "engine/backend/Backends.h"
#include "engine/backend/headless/HeadlessAudioOutput.h"
#include "engine/backend/sdl/HelperWebView.h"
#include "engine/backend/sdl/Screenshots.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/backend/sdl/V4l2CameraSource.h"
#include "engine/media/DeviceCamera.h"

namespace eng {
namespace {

// Frame work times (without the wait for the next frame).
void PrintFrameStats(std::vector<double> aMilliseconds, const std::string& aRenderer) {
    if (aMilliseconds.empty()) return;
    std::sort(aMilliseconds.begin(), aMilliseconds.end());
    const auto at = [&](double aShare) {
        // The share of the sorted list, cut to an index: of 200 frames, p99 is entry 198. The min
        // keeps the index inside the list.
        return aMilliseconds[std::min(aMilliseconds.size() - 1, static_cast<std::size_t>(aShare * aMilliseconds.size()))];
    };
    std::cerr << "frame work: " << aMilliseconds.size() << " frames, median " << at(0.5) << " ms, p99 " << at(0.99)
              << " ms, max " << aMilliseconds.back() << " ms (renderer " << aRenderer << ")\n";
}

}  // namespace

const BackendEntry& BackendEntry_sdl() {
    static const BackendEntry entry{"window", "The desktop window (540x960 points), the sound card, the first webcam",
                                    [](const BackendSettings& aSettings, std::string& aError) -> std::unique_ptr<Backend> {
                                        WindowSettings window;
                                        window.frameStats = aSettings.frameStats;
                                        window.title = aSettings.title;
                                        if (!ParseRenderDriver(aSettings.renderDriver, window.renderDriver, aError)) return nullptr;
                                        return SdlBackend::Open(window, aSettings.audioOut, aError);
                                    }};
    return entry;
}

std::unique_ptr<SdlBackend> SdlBackend::Open(const WindowSettings& aSettings, std::string aAudioOut,
                                             std::string& aError) {
    // Plain new, as the private constructor is out of std::make_unique's reach.
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->mWindow = SdlWindow::Open(aSettings, aError);
    if (!backend->mWindow) return nullptr;
    backend->mFrameStats = aSettings.frameStats;
    backend->mAudioOut = std::move(aAudioOut);
    return backend;
}

// Defined here because Screenshots is an incomplete type in the header, and its unique_ptr needs
// the full type to delete it.
SdlBackend::~SdlBackend() = default;

void SdlBackend::RunFrames(std::function<bool()> aFrame) {
    // Whole microseconds: 16,666 at 60 frames a second.
    const auto period = std::chrono::microseconds(1'000'000 / SdlWindow::FRAME_RATE);
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    bool first = true;
    std::vector<double> workTimes;
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(start - last).count();
        // The first frame has no predecessor to measure, so it gets the nominal length. Later ones
        // are held between 1 and 100 ms: after a stall of two seconds the world moves on by 0.1 s,
        // not by two.
        mWindow->SetNextFrameDuration(first ? 1.0 / SdlWindow::FRAME_RATE : std::clamp(seconds, 0.001, 0.1));
        first = false;
        last = start;
        if (!aFrame()) break;
        if (mFrameStats)
            workTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // The due time grows by a fixed period instead of starting from now, so a sleep that
        // overshoots a little is made up for in the next frame.
        next += period;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;  // a slow frame does not make the next ones rush
        std::this_thread::sleep_until(next);
    }
    if (mFrameStats) PrintFrameStats(workTimes, mWindow->RendererName());
}

void SdlBackend::Attach(World& aWorld) {
    mWorld = &aWorld;
    mWindow->Attach(aWorld);
}

bool SdlBackend::StartDrawing(Renderer& aRenderer, std::string& aError) {
    if (!mWindow->StartDrawing(aRenderer, aError)) return false;
    // Kept only after a successful start; AddScriptCommands takes a null here as "no drawing".
    mRenderer = &aRenderer;
    return true;
}

std::unique_ptr<AudioOutput> SdlBackend::MakeAudioOutput() {
    if (!mAudioOut.empty()) return std::make_unique<HeadlessAudioOutput>(mAudioOut);
    return std::make_unique<SdlAudioOutput>();
}

std::unique_ptr<WebViewBackend> SdlBackend::MakeWebView(Trace*) {
    return std::make_unique<HelperWebView>(std::vector<std::string>{DefaultWebViewHelper()});
}

std::unique_ptr<CameraSource> SdlBackend::MakeDefaultCamera() { return FirstWebcam(); }

void SdlBackend::ConfigureCamera(DeviceCamera& aCamera) { aCamera.SetDeviceOpener(&OpenV4l2Camera); }

void SdlBackend::AddScriptCommands(ScriptRunner& aRunner, const std::string& aScreenshotDir) {
    // Without a world or a started renderer the script command is silently left out.
    if (!mWorld || !mRenderer) return;
    mScreenshots = std::make_unique<Screenshots>(*mWorld, *mRenderer, mWindow.get(), aScreenshotDir);
    mScreenshots->AddScriptCommand(aRunner);
}

}  // namespace eng
