#pragma once
// The desktop's backend: the SDL window (SdlWindow.h) at a display's 60
// frames a second, the sound card, the contest page in the WebKitGTK helper
// beside the window, the first webcam as the camera.
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace eng {

class Screenshots;

class SdlBackend final : public Backend {
public:
    // Opens the window; null with the reason when there is no display.
    // aAudioOut names a WAV file to mix into in virtual time, in place of the sound card.
    static std::unique_ptr<SdlBackend> Open(const WindowSettings& aSettings, std::string aAudioOut, std::string& aError);
    ~SdlBackend() override;

    double AdvanceTime(Time& aTime) override { return mWindow->AdvanceTime(aTime); }
    [[nodiscard]] bool IsVirtualTime() const override { return false; }
    void RestartTiming() override { mWindow->RestartTiming(); }
    // SdlWindow::FRAME_RATE frames a second, each lasting what was measured for it;
    // with WindowSettings::frameStats, their work times are printed at the end.
    void RunFrames(std::function<bool()> aFrame) override;
    void Attach(World& aWorld) override;
    bool StartDrawing(Renderer& aRenderer, std::string& aError) override;
    // The sound card, or the WAV file of --audio-out.
    [[nodiscard]] std::unique_ptr<AudioOutput> MakeAudioOutput() override;
    [[nodiscard]] std::unique_ptr<WebViewBackend> MakeWebView(Trace* aTrace) override;
    [[nodiscard]] std::unique_ptr<CameraSource> MakeDefaultCamera() override;
    // V4L2 webcams.
    void ConfigureCamera(DeviceCamera& aCamera) override;
    // screenshot FILE, read back through the window's renderer.
    void AddScriptCommands(ScriptRunner& aRunner, const std::string& aScreenshotDir) override;

    [[nodiscard]] SdlWindow& Window() { return *mWindow; }

private:
    SdlBackend() = default;

    std::unique_ptr<SdlWindow> mWindow;
    bool mFrameStats = false;
    std::string mAudioOut;
    World* mWorld = nullptr;
    Renderer* mRenderer = nullptr;
    std::unique_ptr<Screenshots> mScreenshots;
};

}  // namespace eng
