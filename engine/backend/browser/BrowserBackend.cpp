#include "engine/backend/browser/BrowserBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioOutput.h"
#include "engine/backend/browser/BrowserCameraSource.h"
#include "engine/backend/browser/BrowserPage.h"
#include "engine/backend/browser/BrowserWebView.h"
#include "engine/backend/Backends.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceOrientation.h"
#include "engine/device/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/media/QrDecoder.h"
#include "engine/media/QrPicture.h"
#include "engine/world/World.h"

// BrowserLibrary.js: links the runtime helpers SDL's audio needs.
extern "C" void skyhunt_link_audio_helpers();

namespace {

// The world the page's calls reach, and its decoder the page's reader answers to
// (one world runs in a page).
eng::World* gWorld = nullptr;
eng::QrDecoder* gQrDecoder = nullptr;
std::vector<eng::QrFound> gQrFound;
// Whether the picture being read may be looked at again (the read options'
// tryEnhanced), and its stretched copy once the page asks for one.
bool gQrTryEnhanced = true;
std::vector<std::uint8_t> gQrStretched;

}  // namespace

// The page's QR reader hands each code of the picture it was given (its bytes,
// which the decoder checks), then says it is done.
extern "C" EMSCRIPTEN_KEEPALIVE void skyhunt_qr_found(const char* aBytes, int aLength, float aCenterX, float aCenterY) {
    if (aBytes && aLength >= 0) gQrFound.push_back({std::string(aBytes, static_cast<std::size_t>(aLength)), aCenterX, aCenterY});
}

// When the picture being read shows no code, the page reads it again with
// its local contrast stretched (faint prints, glare on a phone's screen), as
// the desktop's reader does: this gives that picture of aPixels (RGBA, the
// picture's size), or null when the read options ask for no second look.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* skyhunt_qr_stretched(const std::uint8_t* aPixels, int aWidth, int aHeight) {
    if (!gQrTryEnhanced || !aPixels || aWidth <= 0 || aHeight <= 0) return nullptr;
    eng::Bitmap picture(aWidth, aHeight);
    std::copy_n(aPixels, picture.pixels.size(), picture.pixels.begin());
    std::vector<unsigned char> luminance, stretched;
    eng::ToLuminance(picture, luminance);
    eng::StretchLocalContrast(luminance, aWidth, aHeight, stretched);
    gQrStretched.resize(stretched.size() * 4);
    for (std::size_t i = 0; i < stretched.size(); ++i) {
        gQrStretched[i * 4] = gQrStretched[i * 4 + 1] = gQrStretched[i * 4 + 2] = stretched[i];
        gQrStretched[i * 4 + 3] = 255;
    }
    return gQrStretched.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void skyhunt_qr_done() {
    std::vector<eng::QrFound> found = std::move(gQrFound);
    gQrFound.clear();
    if (gQrDecoder) gQrDecoder->CompleteExternalRead(std::move(found));
}

// The phone's back gesture or button (the page turns the browser's history back into it).
extern "C" EMSCRIPTEN_KEEPALIVE void skyhunt_back() {
    if (gWorld) gWorld->GetInput().QueueKeyTap(eng::Input::BACK_KEY);
}

namespace eng {
namespace {

// The phone's orientation, from the page's deviceorientation events, turns the
// gyroscope; without events (a desktop, refused sensors) touch-drag turns the sky.
class BrowserOrientationPump final : public System {
public:
    explicit BrowserOrientationPump(Gyroscope& aGyroscope) : mGyroscope(aGyroscope) {}
    void OnFrame(FramePhase aPhase) override {
        if (aPhase != FramePhase::Input) return;
        double alpha = 0, beta = 0, gamma = 0, screenAngle = 0;
        if (!page::Orientation(alpha, beta, gamma, screenAngle)) return;
        const auto attitude = AttitudeFromDeviceOrientation(
            {static_cast<float>(alpha), static_cast<float>(beta), static_cast<float>(gamma)}, static_cast<float>(screenAngle));
        if (attitude) mGyroscope.SetAttitude(*attitude);
    }

private:
    Gyroscope& mGyroscope;
};

// What the game asks of the phone: the screen kept on (told to the page when
// it changes) and a buzz at a find. The device comes with the media systems,
// after the backend is attached.
class BrowserDevicePump final : public System {
public:
    explicit BrowserDevicePump(World& aWorld) : mWorld(aWorld) {}
    void OnFrame(FramePhase aPhase) override {
        if (aPhase != FramePhase::AfterLateUpdate) return;
        Device& device = mWorld.Get<Device>();
        if (device.KeepsScreenOn() != mScreenOn) {
            mScreenOn = device.KeepsScreenOn();
            page::KeepScreenOn(mScreenOn);
        }
        if (const int buzz = device.TakeVibration(); buzz > 0) page::Vibrate(buzz);
    }

private:
    World& mWorld;
    bool mScreenOn = false;
};

}  // namespace

const BackendEntry& BackendEntry_browser() {
    static const BackendEntry entry{"browser", "The page's canvas, sensors, camera and storage",
                                    [](const BackendSettings& aSettings, std::string& aError) -> std::unique_ptr<Backend> {
                                        return BrowserBackend::Open(aSettings, aError);
                                    }};
    return entry;
}

std::unique_ptr<BrowserBackend> BrowserBackend::Open(const BackendSettings& aSettings, std::string& aError) {
    skyhunt_link_audio_helpers();
    std::unique_ptr<BrowserBackend> backend(new BrowserBackend());
    // The canvas fills the page; SDL takes its size from the element, and the
    // backend sets its pixels for the screen's density each frame (FitCanvas).
    WindowSettings settings;
    settings.followDensity = false;
    if (!ParseRenderDriver(aSettings.renderDriver, settings.renderDriver, aError)) return nullptr;
    backend->mWindow = SdlWindow::Open(settings, aError);
    if (!backend->mWindow) return nullptr;
    if (backend->mWindow->IsAccelerated()) backend->WatchContext();
    return backend;
}

void BrowserBackend::WatchContext() {
    // A phone's browser takes WebGL contexts away (another tab needs the GPU, the GPU process restarts);
    // claiming the event asks for it back.
    emscripten_set_webglcontextlost_callback("#canvas", this, true, [](int, const void*, void*) -> EM_BOOL {
        Log::Warning("page: the WebGL context was lost; the game draws again when the browser gives it back");
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback("#canvas", this, true, [](int, const void*, void* aSelf) -> EM_BOOL {
        static_cast<BrowserBackend*>(aSelf)->mContextRestored = true;
        return EM_TRUE;
    });
}

void BrowserBackend::RemakeRendererIfRestored() {
    if (!mContextRestored) return;
    mContextRestored = false;
    // Nothing made in the lost context holds: the renderer and every texture are made again.
    std::string why;
    if (!mWindow->RemakeRenderer(why)) Log::Error("page: cannot draw again after the WebGL context came back: " + why);
}

BrowserBackend::~BrowserBackend() {
    gQrDecoder = nullptr;
    gWorld = nullptr;
}

double BrowserBackend::AdvanceTime(Time& aTime) { return mWindow->AdvanceTime(aTime); }
void BrowserBackend::SetNextFrameDuration(double aSeconds) { mWindow->SetNextFrameDuration(aSeconds); }
void BrowserBackend::RestartTiming() { mWindow->RestartTiming(); }
bool BrowserBackend::StartDrawing(Renderer& aRenderer, std::string& aError) { return mWindow->StartDrawing(aRenderer, aError); }

void BrowserBackend::RunFrames(std::function<bool()> aFrame) {
    mFrame = std::move(aFrame);
    mLastFrameAt = emscripten_get_now();
    emscripten_set_main_loop_arg(
        [](void* aSelf) {
            auto* self = static_cast<BrowserBackend*>(aSelf);
            const double now = emscripten_get_now();
            // A hidden tab pauses the frames: the first one back lasts no more than a tenth of a second.
            self->SetNextFrameDuration(std::clamp((now - self->mLastFrameAt) / 1000.0, 0.001, 0.1));
            self->mLastFrameAt = now;
            self->RemakeRendererIfRestored();
            self->FitCanvas();
            const bool more = self->mFrame();
            self->ShareClipWork((emscripten_get_now() - now) / 1000.0);
            if (!more) emscripten_cancel_main_loop();
        },
        this, 0, false);
}

void BrowserBackend::ShareClipWork(double aFrameWork) {
    AudioEngine* audio = gWorld ? gWorld->TryGet<AudioEngine>() : nullptr;
    if (!audio) return;
    const double ownWork = std::max(0.0, aFrameWork - audio->LastClipWork());
    audio->SetClipWorkPerFrame(std::clamp(FRAME_BUDGET - ownWork, MIN_CLIP_WORK, CLIP_WORK_PER_FRAME));
}

void BrowserBackend::FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth < 1 || cssHeight < 1)
        return;
    const double most = mWindow->IsAccelerated() ? MAX_GPU_DRAWING_DENSITY : MAX_DRAWING_DENSITY;
    const double density = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, most);
    const int width = static_cast<int>(std::lround(cssWidth * density));
    const int height = static_cast<int>(std::lround(cssHeight * density));
    if (!mWindow->HasPixelSize(width, height)) mWindow->SetPixelSize(width, height);
}

void BrowserBackend::Attach(World& aWorld) {
    gWorld = &aWorld;
    mWindow->Attach(aWorld);
    aWorld.Add<BrowserOrientationPump>({FramePhase::Input}, aWorld.GetGyroscope());
    aWorld.Add<BrowserDevicePump>({FramePhase::AfterLateUpdate}, aWorld);
}

std::unique_ptr<AudioOutput> BrowserBackend::MakeAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

std::unique_ptr<WebViewBackend> BrowserBackend::MakeWebView(Trace*) { return std::make_unique<BrowserWebView>(); }

std::unique_ptr<CameraSource> BrowserBackend::MakeDefaultCamera() { return std::make_unique<BrowserCameraSource>(); }

void BrowserBackend::ConfigureQrReader(QrDecoder& aDecoder) {
    gQrDecoder = &aDecoder;
    aDecoder.SetExternalReader([](const Bitmap& aPicture, const QrReadOptions& aOptions) {
        gQrTryEnhanced = aOptions.tryEnhanced;
        page::ReadQr(aPicture.pixels.data(), aPicture.width, aPicture.height);
    });
}

// Every write to the data folder goes to IndexedDB, so a closed tab keeps each save.
void BrowserBackend::SyncStorage(const std::string& aPath) {
    if (aPath.rfind(PERSISTENT_ROOT, 0) == 0) page::SyncStorage();
}

}  // namespace eng
