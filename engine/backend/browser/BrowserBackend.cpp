#include "engine/backend/browser/BrowserBackend.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/backend/browser/BrowserCameraSource.h"
#include "engine/backend/browser/BrowserPage.h"
#include "engine/backend/browser/BrowserWebView.h"
#include "engine/backend/Backends.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/DeviceOrientation.h"
#include "engine/device/Gyroscope.h"
#include "engine/media/QrDecoder.h"
#include "engine/world/World.h"

// BrowserLibrary.js: links the runtime helpers SDL's audio needs.
extern "C" void skyhunt_link_audio_helpers();

namespace {

// The world's decoder the page's reader answers to (one world runs in a page).
eng::QrDecoder* gQrDecoder = nullptr;
std::vector<eng::QrFound> gQrFound;

}  // namespace

// The page's QR reader hands each code of the picture it was given, then says it is done.
extern "C" EMSCRIPTEN_KEEPALIVE void skyhunt_qr_found(const char* aText, float aCenterX, float aCenterY) {
    if (aText) gQrFound.push_back({aText, aCenterX, aCenterY});
}

extern "C" EMSCRIPTEN_KEEPALIVE void skyhunt_qr_done() {
    std::vector<eng::QrFound> found = std::move(gQrFound);
    gQrFound.clear();
    if (gQrDecoder) gQrDecoder->CompleteExternalRead(std::move(found));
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

}  // namespace

const BackendEntry& BackendEntry_browser() {
    static const BackendEntry entry{"browser", "The page's canvas, sensors, camera and storage",
                                    [](const BackendSettings&, std::string& aError) -> std::unique_ptr<Backend> {
                                        return BrowserBackend::Open(aError);
                                    }};
    return entry;
}

std::unique_ptr<BrowserBackend> BrowserBackend::Open(std::string& aError) {
    skyhunt_link_audio_helpers();
    std::unique_ptr<BrowserBackend> backend(new BrowserBackend());
    // The canvas fills the page; SDL takes its size from the element.
    backend->mWindow = SdlWindow::Open(WindowSettings{}, aError);
    if (!backend->mWindow) return nullptr;
    return backend;
}

BrowserBackend::~BrowserBackend() { gQrDecoder = nullptr; }

double BrowserBackend::AdvanceTime(Time& aTime) { return mWindow->AdvanceTime(aTime); }
void BrowserBackend::SetNextFrameDuration(double aSeconds) { mWindow->SetNextFrameDuration(aSeconds); }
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
            if (!self->mFrame()) emscripten_cancel_main_loop();
        },
        this, 0, false);
}

void BrowserBackend::Attach(World& aWorld) {
    mWindow->Attach(aWorld);
    aWorld.Add<BrowserOrientationPump>({FramePhase::Input}, aWorld.GetGyroscope());
}

std::unique_ptr<AudioOutput> BrowserBackend::MakeAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

std::unique_ptr<WebViewBackend> BrowserBackend::MakeWebView(Trace*) { return std::make_unique<BrowserWebView>(); }

std::unique_ptr<CameraSource> BrowserBackend::MakeDefaultCamera() { return std::make_unique<BrowserCameraSource>(); }

void BrowserBackend::ConfigureQrReader(QrDecoder& aDecoder) {
    gQrDecoder = &aDecoder;
    aDecoder.SetExternalReader([](const Bitmap& aPicture, const QrReadOptions&) {
        page::ReadQr(aPicture.pixels.data(), aPicture.width, aPicture.height);
    });
}

// Every write to the data folder goes to IndexedDB, so a closed tab keeps each save.
void BrowserBackend::SyncStorage(const std::string& aPath) {
    if (aPath.rfind(PERSISTENT_ROOT, 0) == 0) page::SyncStorage();
}

}  // namespace eng
