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

namespace eng {

class Renderer;
class SdlWindow;
class World;

class BrowserBackend final : public Backend {
public:
    // Where the page mounts IndexedDB: the data and config folders live below it.
    static constexpr const char* PERSISTENT_ROOT = "/persist";
    // The canvas has this many pixels a CSS pixel at most: a denser screen gets
    // the picture scaled up by the browser (a 3x store costs 2.25 times the
    // drawing of a 2x one for detail few eyes see at arm's length).
    static constexpr double MAX_DRAWING_DENSITY = 2.0;

    // Opens the canvas; null with the reason when it cannot.
    static std::unique_ptr<BrowserBackend> Open(std::string& aError);
    ~BrowserBackend() override;

    double AdvanceTime(Time& aTime) override;
    [[nodiscard]] bool IsVirtualTime() const override { return false; }
    void RestartTiming() override;
    // The canvas's input pump, the orientation pump and the storage sync after each save.
    void Attach(World& aWorld) override;
    // After the media systems are added: the page's camera and QR reader serve
    // them, and the page keeps the screen on and buzzes as the device asks.
    void AttachMedia(World& aWorld);
    bool StartDrawing(Renderer& aRenderer, std::string& aError);
    void SetNextFrameDuration(double aSeconds);
    // Hands the page's animation frames to aFrame (measuring their durations)
    // and returns: the browser runs the loop, so main must keep nothing on its stack.
    void RunFrames(std::function<void()> aFrame);

private:
    BrowserBackend() = default;
    // The canvas's pixels follow its size on the page and the screen's density
    // (up to MAX_DRAWING_DENSITY): a resize or a turn of the phone keeps it filled.
    void FitCanvas();

    std::unique_ptr<SdlWindow> mWindow;
    std::function<void()> mFrame;
    double mLastFrameAt = 0;  // milliseconds of the page's clock
};

}  // namespace eng
