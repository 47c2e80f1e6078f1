/*
 * Runs the game without a window, on a clock that does not depend on how long a frame really took.
 * Attach keeps the world; StartDrawing then keeps the renderer and, with render set, points it at
 * an off-screen software target. AddScriptCommands needs both, so it has to come after them.
 * RunFrames holds the calling thread until the frame function returns false, and sleeps between
 * frames only when paced.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <chrono>
#include <thread>

#include "engine/backend/headless/HeadlessAudioOutput.h"
#include "engine/backend/sdl/Screenshots.h"
#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/backend/sdl/SoftwareTarget.h"
#include "engine/backend/sdl/V4l2CameraSource.h"
#include "engine/media/DeviceCamera.h"
#include "engine/log/Trace.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/backend/headless/HeadlessWebView.h"
#include "engine/world/World.h"

namespace eng {
namespace {

constexpr std::int64_t MEMORY_RECORD_FRAMES = 60 * Time::HEADLESS_FRAME_RATE;  // a virtual minute

// Once a virtual minute, the bytes the off-screen target's picture cache holds:
// a long run tells that bounded cache filling up from memory that leaks.
class MemoryRecord final : public System {
public:
    MemoryRecord(World& aWorld, SoftwareTarget& aTarget) : mWorld(aWorld), mTarget(aTarget) {}
    void OnFrame(FramePhase) override {
        Trace* trace = mWorld.GetTrace();
        // At 30 frames a second this holds at frame counts 1800, 3600 and so on; without a trace
        // nothing is recorded.
        if (trace && mWorld.GetTime().frameCount % MEMORY_RECORD_FRAMES == 0)
            trace->Write("memory", {{"pictureBytes", mTarget.Rasterizer().CachedPictureBytes()}});
    }

private:
    World& mWorld;
    SoftwareTarget& mTarget;
};

}  // namespace

const BackendEntry& BackendEntry_headless() {
    static const BackendEntry entry{"headless", "No window; virtual time, exactly 1/30 s a frame",
                                    [](const BackendSettings& aSettings, std::string&) -> std::unique_ptr<Backend> {
                                        return std::make_unique<HeadlessBackend>(aSettings);
                                    }};
    return entry;
}

BackendSettings HeadlessBackend::UnpacedSettings() {
    BackendSettings settings;
    settings.paced = false;
    return settings;
}

HeadlessBackend::HeadlessBackend(BackendSettings aSettings) : mSettings(std::move(aSettings)) {}
// Defined here because the header only declares SoftwareTarget and Screenshots, and their
// unique_ptrs need the full types to delete them.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::RunFrames(std::function<bool()> aFrame) {
    const auto period = std::chrono::microseconds(1'000'000 / Time::HEADLESS_FRAME_RATE);
    auto next = std::chrono::steady_clock::now();
    while (aFrame()) {
        if (!mSettings.paced) continue;
        // The due time steps from the last due time, not from now, so a frame's work comes out of
        // its sleep: with a period of 33333 microseconds, a 10 ms frame sleeps about 23 ms.
        next += period;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;  // a slow frame does not make the next ones rush
        std::this_thread::sleep_until(next);
    }
}

void HeadlessBackend::Attach(World& aWorld) { mWorld = &aWorld; }

bool HeadlessBackend::StartDrawing(Renderer& aRenderer, std::string& aError) {
    mRenderer = &aRenderer;
    if (!mWorld) return true;
    // Set before the target is made, since the target takes its size from the UI. A zero or
    // negative side leaves the UI's own size.
    if (mSettings.screen.x > 0 && mSettings.screen.y > 0) mWorld->GetUi().SetScreenSize(mSettings.screen);
    if (!mSettings.render) return true;
    const Vector2 size = mWorld->GetUi().ScreenSize();
    mOffscreen = SoftwareTarget::Create(static_cast<int>(size.x), static_cast<int>(size.y), aRenderer.Pictures(), aError);
    if (!mOffscreen) {
        aError = "the off-screen target of --render cannot be made: " + aError;
        return false;
    }
    // The renderer gets a plain pointer; mOffscreen keeps the ownership, so the target must stay
    // alive while frames are drawn.
    aRenderer.SetTarget(mOffscreen.get());
    aRenderer.SetImageEffectsSupported(mOffscreen->SupportsImageEffects());
    mWorld->Add<MemoryRecord>({FramePhase::Render}, *mWorld, *mOffscreen);
    return true;
}

std::unique_ptr<AudioOutput> HeadlessBackend::MakeAudioOutput() {
    return std::make_unique<HeadlessAudioOutput>(mSettings.audioOut);
}

std::unique_ptr<WebViewBackend> HeadlessBackend::MakeWebView(Trace* aTrace) {
    return std::make_unique<HeadlessWebView>(aTrace);
}

void HeadlessBackend::ConfigureCamera(DeviceCamera& aCamera) { aCamera.SetDeviceOpener(&OpenV4l2Camera); }

void HeadlessBackend::AddScriptCommands(ScriptRunner& aRunner, const std::string& aScreenshotDir) {
    // Without a world and a renderer there is nothing to capture, and no command is registered.
    if (!mWorld || !mRenderer) return;
    mScreenshots = std::make_unique<Screenshots>(*mWorld, *mRenderer, nullptr, aScreenshotDir);
    mScreenshots->AddScriptCommand(aRunner);
}

}  // namespace eng
