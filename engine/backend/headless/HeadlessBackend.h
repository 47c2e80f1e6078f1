#pragma once
// No window and virtual time: every frame lasts exactly 1/30 s, so runs
// repeat exactly. Input comes from scripts and tests (input pollers), the
// gyroscope from the world's simulated phone; sound is mixed in the frame's
// virtual time and the contest page is trace lines. Frames may be drawn off
// screen, as a window would draw them.
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/math/Vector.h"

namespace eng {

class Screenshots;
class SoftwareTarget;

struct HeadlessSettings {
    bool paced = false;    // frames at the frame rate of real time (a run without end); else at once
    Vector2 screen;        // the phone's screen in pixels; zero: the UI's default
    bool render = false;   // draw every frame off screen
};

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessSettings aSettings = {});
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
    // screenshot FILE, drawn off screen at the UI's screen size.
    void AddScriptCommands(ScriptRunner& aRunner, const std::string& aScreenshotDir) override;

private:
    HeadlessSettings mSettings;
    FixedStepTime mFrames{Time::HEADLESS_FRAME_RATE};
    World* mWorld = nullptr;
    Renderer* mRenderer = nullptr;
    std::unique_ptr<SoftwareTarget> mOffscreen;
    std::unique_ptr<Screenshots> mScreenshots;
};

}  // namespace eng
