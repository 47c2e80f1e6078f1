#pragma once
// The browser's backend: the desktop window's SDL code drawing on the page's
// canvas (touches arrive as SDL's mouse events, so a tap is a touch and a drag
// turns the sky), the phone's orientation as the gyroscope, the camera and
// QR reader of the page, and the data folder kept in IndexedDB. The page
// (web/) mounts that folder and loads it before main starts.
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/Backends.h"

namespace eng {

class SdlWindow;

class BrowserBackend final : public Backend {
public:
    // Where the page mounts IndexedDB: the data and config folders live below it.
    static constexpr const char* PERSISTENT_ROOT = "/persist";
    // The canvas has this many pixels a CSS pixel at most: a denser screen gets
    // the picture scaled up by the browser. In software (no WebGL) a frame's
    // cost follows its pixels: on a 390x844 phone at density 3 with the
    // processor slowed 4x, a hunt frame's p95 was 14 ms at 1x, 25 ms at 1.5x and
    // 53 ms at 2x; 1.5 keeps it within a 30-frames-a-second frame.
    static constexpr double MAX_DRAWING_DENSITY = 1.5;
    // With WebGL the GPU fills the pixels and the processor's work no longer
    // follows them: on SwiftShader's WebGL (a processor's GPU) with the
    // processor slowed 4x, a hunt frame's work was 5-6 ms (median) at 1x, 2x
    // and 3x alike, but the frames came every 17-23 ms at 2x and 30-33 ms at
    // 3x (the GPU's filling): 2 keeps them well within a 30-frames-a-second frame.
    static constexpr double MAX_GPU_DRAWING_DENSITY = 2;

    // Opens the canvas, drawing with WebGL where the browser gives it (unless
    // aSettings.renderDriver says otherwise); null with the reason when it cannot.
    static std::unique_ptr<BrowserBackend> Open(const BackendSettings& aSettings, std::string& aError);
    ~BrowserBackend() override;

    double AdvanceTime(Time& aTime) override;
    [[nodiscard]] bool IsVirtualTime() const override { return false; }
    void RestartTiming() override;
    // Hands the page's animation frames to aFrame (measuring their durations)
    // and returns: the browser runs the loop, so main must keep nothing on its
    // stack. The frames stop when aFrame returns false.
    void RunFrames(std::function<bool()> aFrame) override;
    // The canvas's input pump and the orientation pump.
    void Attach(World& aWorld) override;
    bool StartDrawing(Renderer& aRenderer, std::string& aError) override;
    // The page's sound, through SDL's audio; long clips are made over frames, in the time each leaves.
    [[nodiscard]] std::unique_ptr<AudioOutput> MakeAudioOutput() override;
    [[nodiscard]] double ClipWorkPerFrame() const override { return CLIP_WORK_PER_FRAME; }
    // A new tab.
    [[nodiscard]] std::unique_ptr<WebViewBackend> MakeWebView(Trace* aTrace) override;
    // The page's getUserMedia stream.
    [[nodiscard]] std::unique_ptr<CameraSource> MakeDefaultCamera() override;
    // The page's reader (no worker thread in the browser).
    void ConfigureQrReader(QrDecoder& aDecoder) override;
    // A page cannot close its own tab.
    [[nodiscard]] bool CanQuit() const override { return false; }
    // Every completed write under PERSISTENT_ROOT goes to IndexedDB at once.
    void SyncStorage(const std::string& aPath) override;
    void SetNextFrameDuration(double aSeconds);

private:
    BrowserBackend() = default;
    // The canvas's pixels follow its size on the page and the screen's density
    // (up to MAX_GPU_DRAWING_DENSITY with WebGL, MAX_DRAWING_DENSITY in
    // software): a resize or a turn of the phone keeps it filled.
    void FitCanvas();

    // A lost WebGL context is asked back from the browser; once it is given
    // back, the next frame makes the renderer anew in it.
    void WatchContext();
    void RemakeRendererIfRestored();

    std::unique_ptr<SdlWindow> mWindow;
    bool mContextRestored = false;
    // Seconds of each frame that may go to making long sound clips: the title's
    // music takes seconds to make on a phone. A frame gives them what its own
    // work leaves of FRAME_BUDGET, within MIN_CLIP_WORK and CLIP_WORK_PER_FRAME,
    // so a busy hunt keeps its pace while the music is made.
    static constexpr double CLIP_WORK_PER_FRAME = 0.02;
    static constexpr double MIN_CLIP_WORK = 0.003;
    static constexpr double FRAME_BUDGET = 0.016;
    // Sets the next frame's share of clip work from this frame's work (seconds).
    void ShareClipWork(double aFrameWork);

    std::function<bool()> mFrame;
    double mLastFrameAt = 0;  // milliseconds of the page's clock
};

}  // namespace eng
