#pragma once
// No window and virtual time: every frame lasts exactly 1/30 s, so runs
// repeat exactly. Input comes from scripts and tests (input pollers), the
// gyroscope from the world's simulated phone; sound is mixed in the frame's
// virtual time and the contest page is trace lines. Frames may be drawn off
// screen, as a window would draw them.
#include <memory>
#include <string>

#include "engine/backend/Backends.h"

namespace eng {

class Screenshots;
class SoftwareTarget;

class HeadlessBackend final : public Backend {
public:
    // Settings: paced, screen, render and audioOut apply; unpaced, frames follow at once.
    explicit HeadlessBackend(BackendSettings aSettings = UnpacedSettings());
    ~HeadlessBackend() override;

    double AdvanceTime(Time& aTime) override { return mFrames.AdvanceTime(aTime); }
    [[nodiscard]] bool IsVirtualTime() const override { return true; }
    void RunFrames(std::function<bool()> aFrame) override;
    // Nothing to pump: headless input is queued by pollers during the frame.
    void Attach(World& aWorld) override;
    // The screen's size; with render, the off-screen target every frame is drawn into.
    bool StartDrawing(Renderer& aRenderer, std::string& aError) override;
    [[nodiscard]] std::unique_ptr<AudioOutput> MakeAudioOutput() override;
    [[nodiscard]] std::unique_ptr<WebViewBackend> MakeWebView(Trace* aTrace) override;
    // The desktop's V4L2 webcams, when named (--camera v4l2:DEVICE); none by default.
    void ConfigureCamera(DeviceCamera& aCamera) override;
    // screenshot FILE, drawn off screen at the UI's screen size.
    void AddScriptCommands(ScriptRunner& aRunner, const std::string& aScreenshotDir) override;

private:
    static BackendSettings UnpacedSettings();

    BackendSettings mSettings;
    FixedStepTime mFrames{Time::HEADLESS_FRAME_RATE};
    World* mWorld = nullptr;
    Renderer* mRenderer = nullptr;
    std::unique_ptr<SoftwareTarget> mOffscreen;
    std::unique_ptr<Screenshots> mScreenshots;
};

}  // namespace eng
