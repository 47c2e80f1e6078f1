#pragma once
// The desktop window: an SDL2 window and renderer drawing the world's frames
// with the shared rasteriser, and the desktop's input turned into the phone's:
// a click is a touch, a drag turns the simulated phone (as if the screen were
// the phone's), the arrow keys turn it, Page Down or S tilts it to the floor
// and back, Escape is the back key, closing the window quits. It is the
// window of the desktop's backend (SdlBackend.h) and of the page's: real frame
// times, events pumped at the start of a frame, the world's renderer drawing
// into it at the end.
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/world/FrameSource.h"
#include "engine/media/Bitmap.h"
#include "engine/render/RenderTarget.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class PictureLibrary;
class Renderer;
class SdlRasterizer;
class World;

// Which of SDL's renderers the window draws with.
enum class RenderDriver {
    Auto,      // the GPU's (OpenGL, OpenGL ES 2 and so WebGL on the page) where one can be had, else software;
               // an OpenGL that runs on the processor (Mesa's llvmpipe) counts as none
    Gpu,       // the GPU's only, or an OpenGL on the processor: without either the window does not open
    Software,  // SDL's software renderer, the off-screen target's own
};
// "auto", "gpu" or "software"; false with the reason for anything else.
bool ParseRenderDriver(std::string_view aName, RenderDriver& aDriver, std::string& aError);

struct WindowSettings {
    int width = 540;  // in screen points; high-DPI screens get more pixels
    int height = 960;
    std::string title = "skyhunt";
    // The window's pixels follow the display's density (SDL's high-DPI mode).
    // The page keeps it off and sets the canvas's pixels itself (SetPixelSize).
    bool followDensity = true;
    bool frameStats = false;  // the backend prints the frames' work times (median, p99) when they end
    RenderDriver renderDriver = RenderDriver::Auto;
};

class SdlWindow final : public FrameSource, public RenderTarget {
public:
    static constexpr int FRAME_RATE = 60;  // the desktop shows frames at a display's pace

    // Opens the window; null with the reason when there is no display or the
    // window or its renderer cannot be made.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& aSettings, std::string& aError);
    ~SdlWindow() override;

    // Measured frame times; the event pump runs at the frame's input phase.
    double AdvanceTime(Time& aTime) override { return mFrames.AdvanceTime(aTime); }
    [[nodiscard]] bool IsVirtualTime() const override { return false; }
    void RestartTiming() override { mFrames.RestartTiming(); }
    void Attach(World& aWorld);
    void SetNextFrameDuration(double aSeconds) { mFrames.SetNextFrameDuration(aSeconds); }
    // Makes the world's renderer draw here each frame, with its pictures; false
    // with the reason when the font cannot be opened.
    bool StartDrawing(Renderer& aRenderer, std::string& aError);
    // Makes the renderer and its textures anew (the GPU's context was lost and
    // given back: nothing of the old one holds); false with the reason.
    bool RemakeRenderer(std::string& aError);

    // Hands the frame's events to the world: touches, keys, phone turns,
    // resizes (the UI's screen size) and the close button (a quit request).
    void PumpEvents(World& aWorld);

    [[nodiscard]] Vector2 Size() const override;
    void Draw(const DrawList& aList) override;
    // The picture of the last Draw after CaptureNextDraw.
    bool ReadPixels(Bitmap& aOut, std::string& aError) override;
    [[nodiscard]] bool SupportsImageEffects() const override { return false; }
    // The next Draw keeps a copy of what it drew, read through the window's renderer.
    void CaptureNextDraw() { mCaptureNext = true; }
    // The renderer drawing here ("opengl", "opengles2", "software").
    [[nodiscard]] std::string RendererName() const;
    // Whether it is the GPU's (not SDL's software renderer).
    [[nodiscard]] bool IsAccelerated() const;
    // The rasteriser drawing here once drawing has started (its caches).
    [[nodiscard]] SdlRasterizer* Rasterizer() const { return mRasterizer.get(); }
    // SDL's renderer itself (a benchmark's baseline draws on it).
    [[nodiscard]] SDL_Renderer* SdlRenderer() const { return mRenderer; }
    // Sets the window's size in pixels (a window opened without followDensity:
    // its points are pixels); the next event pump hands the new size on.
    void SetPixelSize(int aWidth, int aHeight);
    [[nodiscard]] bool HasPixelSize(int aWidth, int aHeight) const;

private:
    SdlWindow() = default;
    // The window of mSettings; false with the reason.
    bool MakeWindow(std::string& aError);
    // The renderer aDriver asks for, logging which one it is and why; false with the reason.
    bool CreateRenderer(RenderDriver aDriver, std::string& aError);
    void HandleEvent(const SDL_Event& aEvent, World& aWorld);
    void UpdateSize(World& aWorld);
    [[nodiscard]] Vector2 ToPixels(float aX, float aY) const;
    void PushClick(PointerEvent::Type aType, Vector2 aPixels) const;

    MeasuredTime mFrames;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    WindowSettings mSettings;
    std::unique_ptr<SdlRasterizer> mRasterizer;
    PictureLibrary* mPictures = nullptr;  // the drawn pictures, once drawing has started
    Vector2 mPixels;
    float mPixelRatio = 1;  // drawable pixels per window point
    bool mCaptureNext = false;
    bool mHasCapture = false;
    Bitmap mCapture;
    // Dragging the sky.
    bool mPressed = false;
    bool mDragging = false;
    Vector2 mPressAt;
    Vector2 mLastDrag;
    // Tilted to the floor: the elevation to come back to.
    bool mTilted = false;
    float mElevationBeforeTilt = 0;
};

}  // namespace eng
