#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/core/Log.h"
#include "engine/device/SimulatedPhone.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

constexpr float DRAG_THRESHOLD = 8;        // pixels before a press becomes a drag
constexpr float KEY_TURN_SPEED = 90;       // degrees per second while an arrow is held
constexpr float FLOOR_ELEVATION = -60;     // where Page Down tilts the phone
constexpr float TILT_SECONDS = 0.4f;
constexpr float DRAG_FIELD_OF_VIEW = 60;   // the sky camera's: the sky follows the finger

// Keys outside this table become Key::None, and HandleEvent still queues them as such.
Key KeyOf(SDL_Keycode aKey) {
    switch (aKey) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::None;
    }
}

// The GPU's renderers, best first: desktop OpenGL, then OpenGL ES 2 (the page's WebGL).
constexpr const char* GPU_DRIVERS[] = {"opengl", "opengles2"};

// SDL's index of the render driver of that name; -1 when this build of SDL has none.
int DriverIndex(const char* aName) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcasecmp(info.name, aName) == 0) return i;
    }
    return -1;
}

// What the current OpenGL context says it runs on (its GL_RENDERER: "llvmpipe (LLVM 15.0.6, 256 bits)",
// a phone's GPU, "WebKit WebGL"); empty when it does not say.
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Whether an OpenGL is worth trying. On Linux every GPU driver makes a render
// node (NVIDIA's a control device too); without one, OpenGL could only be
// Mesa's rasteriser on the processor, whose library alone costs 60 MiB once
// loaded, unless an OpenGL library is named (SDL_OPENGL_LIBRARY, SDL_VIDEO_GL_DRIVER).
bool MayHaveGpu() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (SDL_getenv("SDL_OPENGL_LIBRARY") || SDL_getenv("SDL_VIDEO_GL_DRIVER")) return true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidiactl", error);
#else
    return true;
#endif
}

// Whether an OpenGL's GL_RENDERER names a rasteriser that runs on the processor.
bool IsProcessorsOpenGl(const std::string& aRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (aRenderer.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace

bool ParseRenderDriver(std::string_view aName, RenderDriver& aDriver, std::string& aError) {
    if (aName == "auto") aDriver = RenderDriver::Auto;
    else if (aName == "gpu") aDriver = RenderDriver::Gpu;
    else if (aName == "software") aDriver = RenderDriver::Software;
    else {
        aError = "no render driver " + std::string(aName) + " (auto, gpu or software)";
        return false;
    }
    return true;
}

// Hands the window's events to the world at the start of each frame.
class SdlEventPump final : public System {
public:
    SdlEventPump(SdlWindow& aWindow, World& aWorld) : mWindow(aWindow), mWorld(aWorld) {
        SDL_AddEventWatch(&SdlEventPump::Watch, this);
    }
    ~SdlEventPump() override { SDL_DelEventWatch(&SdlEventPump::Watch, this); }
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;
    void OnFrame(FramePhase aPhase) override {
        if (aPhase == FramePhase::Input) mWindow.PumpEvents(mWorld);
    }

private:
    // A minimised window (a hidden page, an application sent to the
    // background) pauses the world as the event arrives, not at the next
    // frame: a page that is hidden gets no more frames, but saves here.
    static int SDLCALL Watch(void* aSelf, SDL_Event* aEvent) {
        World& world = static_cast<SdlEventPump*>(aSelf)->mWorld;
        switch (aEvent->type) {
            case SDL_APP_WILLENTERBACKGROUND: world.SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: world.SetApplicationPaused(false); break;
            case SDL_WINDOWEVENT:
                switch (aEvent->window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: world.SetApplicationPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: world.SetApplicationPaused(false); break;
                    default: break;
                }
                break;
            default: break;
        }
        return 0;
    }

    // Both are held by reference, so the window and the world must outlive the pump.
    SdlWindow& mWindow;
    World& mWorld;
};

void SdlWindow::Attach(World& aWorld) {
    aWorld.Add<SdlEventPump>({FramePhase::Input}, *this, aWorld);
    // A script's taps arrive as the mouse's clicks do, through SDL's queue and this pump.
    aWorld.GetInput().SetTouchRoute([this](PointerEvent::Type aType, Vector2 aPixels) { PushClick(aType, aPixels); });
    UpdateSize(aWorld);  // the UI takes the window's size before anything is laid out
}

bool SdlWindow::StartDrawing(Renderer& aRenderer, std::string& aError) {
    mRasterizer = SdlRasterizer::Create(mRenderer, aRenderer.Pictures(), SdlRasterizer::FindFontFile(), aError);
    if (!mRasterizer) return false;
    mPictures = &aRenderer.Pictures();
    aRenderer.SetTarget(this);
    aRenderer.SetImageEffectsSupported(SupportsImageEffects());
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& aSettings, std::string& aError) {
    // The software renderer draws into the window's surface as it is, with no OpenGL layer under it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The rasteriser makes no graphics calls of its own: SDL may batch its draws (one GPU call for many sprites).
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        aError = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; a window nobody sees is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        aError = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set or not reachable)";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->mSettings = aSettings;
    if (!w->MakeWindow(aError) || !w->CreateRenderer(aSettings.renderDriver, aError)) return nullptr;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(w->mRenderer, &pw, &ph);
    w->mPixels = {static_cast<float>(pw), static_cast<float>(ph)};
    w->mPixelRatio = aSettings.width > 0 ? static_cast<float>(pw) / static_cast<float>(aSettings.width) : 1.0f;
    return w;
}

bool SdlWindow::MakeWindow(std::string& aError) {
    mWindow = SDL_CreateWindow(mSettings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mSettings.width,
                               mSettings.height,
                               SDL_WINDOW_RESIZABLE | (mSettings.followDensity ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
    if (!mWindow) aError = std::string("cannot create the window: ") + SDL_GetError();
    return mWindow != nullptr;
}

bool SdlWindow::CreateRenderer(RenderDriver aDriver, std::string& aError) {
    std::string refused;  // why each GPU renderer could not be had
    if (aDriver == RenderDriver::Auto && !MayHaveGpu()) {
        refused = "the machine shows no GPU device (/dev/dri/renderD*)";
    } else if (aDriver != RenderDriver::Software) {
        for (const char* name : GPU_DRIVERS) {
            const int index = DriverIndex(name);
            if (index < 0) continue;  // not in this build of SDL
            // SDL makes the window an OpenGL one for it, and back when the context is refused.
            mRenderer = SDL_CreateRenderer(mWindow, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!mRenderer) {
                refused += std::string(refused.empty() ? "" : "; ") + name + ": " + SDL_GetError();
                continue;
            }
            const std::string gpu = GlRendererName();
            // An OpenGL drawn by the processor (Mesa's llvmpipe, a virtual display's) is no GPU: on one
            // core it draws a hunt slower than SDL's software renderer, and its library doubles the memory.
            // The other renderers would be the same rasteriser; the window is made again as a plain one
            // for the software renderer.
            if (aDriver == RenderDriver::Auto && IsProcessorsOpenGl(gpu)) {
                SDL_DestroyRenderer(mRenderer);
                mRenderer = nullptr;
                refused += std::string(refused.empty() ? "" : "; ") + name + ": " + gpu + " draws on the processor";
                SDL_DestroyWindow(mWindow);
                if (!MakeWindow(aError)) return false;
                break;
            }
            Log::Info("window: drawing with the GPU (SDL's " + std::string(name) + " renderer" +
                      (gpu.empty() ? "" : " on " + gpu) + ")");
            return true;
        }
        if (refused.empty()) refused = "this build of SDL has no GPU renderer";
        if (aDriver == RenderDriver::Gpu) {
            aError = "no GPU renderer could be made (" + refused + ")";
            return false;
        }
    }
    mRenderer = SDL_CreateRenderer(mWindow, DriverIndex("software"), SDL_RENDERER_SOFTWARE);
    if (!mRenderer) {
        aError = std::string("cannot create the window's renderer: ") + SDL_GetError();
        return false;
    }
    Log::Info(std::string("window: drawing with SDL's software renderer (") +
              (aDriver == RenderDriver::Software ? "asked for" : "no GPU: " + refused) + ")");
    return true;
}

bool SdlWindow::RemakeRenderer(std::string& aError) {
    mRasterizer.reset();
    SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
    if (!CreateRenderer(mSettings.renderDriver, aError)) return false;
    if (!mPictures) return true;
    mRasterizer = SdlRasterizer::Create(mRenderer, *mPictures, SdlRasterizer::FindFontFile(), aError);
    return mRasterizer != nullptr;
}

// Teardown runs in reverse order of creation: the rasteriser draws through mRenderer, and the
// renderer belongs to the window.
SdlWindow::~SdlWindow() {
    mRasterizer.reset();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL lets it go entirely (its desktop-bus connection too).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(mRenderer, &info) == 0 && info.name ? info.name : "unknown";
}

bool SdlWindow::IsAccelerated() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(mRenderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

Vector2 SdlWindow::Size() const { return mPixels; }

void SdlWindow::SetPixelSize(int aWidth, int aHeight) { SDL_SetWindowSize(mWindow, aWidth, aHeight); }

bool SdlWindow::HasPixelSize(int aWidth, int aHeight) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    return w == aWidth && h == aHeight;
}

void SdlWindow::PushClick(PointerEvent::Type aType, Vector2 aPixels) const {
    SDL_Event event{};
    const bool press = aType == PointerEvent::Type::Press;
    event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(mWindow);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<Sint32>(std::lround(aPixels.x / mPixelRatio));
    event.button.y = static_cast<Sint32>(std::lround(aPixels.y / mPixelRatio));
    if (SDL_PushEvent(&event) < 0) Log::Warning(std::string("window: a scripted tap was lost: ") + SDL_GetError());
}

// SDL reports the mouse in window points, while the UI is laid out in drawable pixels.
Vector2 SdlWindow::ToPixels(float aX, float aY) const { return {aX * mPixelRatio, aY * mPixelRatio}; }

void SdlWindow::UpdateSize(World& aWorld) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(mRenderer, &pw, &ph);
    SDL_GetWindowSize(mWindow, &ww, &wh);
    // With an empty drawable area the last good size stays, so the UI is never given a zero
    // screen.
    if (pw <= 0 || ph <= 0) return;
    mPixels = {static_cast<float>(pw), static_cast<float>(ph)};
    mPixelRatio = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    aWorld.GetUi().SetScreenSize(mPixels);
}

void SdlWindow::PumpEvents(World& aWorld) {
    UpdateSize(aWorld);
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, aWorld);
    // Held arrows turn the phone steadily.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // The floor of 1/120 s keeps a held key moving even on a frame with no measured time: at least
    // 0.75 degrees a frame, and 1.5 at 60 frames a second.
    const float step = KEY_TURN_SPEED * std::max(aWorld.GetTime().unscaledDeltaTime, 1.0f / 120.0f);
    const float turn = (keys[SDL_SCANCODE_RIGHT] ? step : 0) - (keys[SDL_SCANCODE_LEFT] ? step : 0);
    const float lift = (keys[SDL_SCANCODE_UP] ? step : 0) - (keys[SDL_SCANCODE_DOWN] ? step : 0);
    SimulatedPhone& phone = aWorld.GetSimulatedPhone();
    // Opposite arrows cancel out. While the phone is still turning, held arrows are ignored so
    // they don't replace the timed tilt with an immediate turn.
    if ((turn != 0 || lift != 0) && !phone.IsTurning()) phone.LookAt(phone.Elevation() + lift, phone.Bearing() + turn, 0);
}

void SdlWindow::HandleEvent(const SDL_Event& aEvent, World& aWorld) {
    Input& input = aWorld.GetInput();
    SimulatedPhone& phone = aWorld.GetSimulatedPhone();
    switch (aEvent.type) {
        case SDL_QUIT: aWorld.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            if (aEvent.window.event == SDL_WINDOWEVENT_CLOSE) aWorld.RequestQuit();
            if (aEvent.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize(aWorld);
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            // The GPU lost the textures' pixels (a driver update, a display change): they are made again.
            if (mRasterizer) mRasterizer->DropTextures();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (aEvent.button.button != SDL_BUTTON_LEFT) break;
            mPressed = true;
            mDragging = false;
            mPressAt = mLastDrag = ToPixels(static_cast<float>(aEvent.button.x), static_cast<float>(aEvent.button.y));
            input.QueuePointerPress(mPressAt);
            break;
        case SDL_MOUSEMOTION: {
            if (!mPressed) break;
            const Vector2 at = ToPixels(static_cast<float>(aEvent.motion.x), static_cast<float>(aEvent.motion.y));
            input.QueuePointerMove(at);
            if (!mDragging && (at - mPressAt).Magnitude() >= DRAG_THRESHOLD * mPixelRatio) mDragging = true;
            if (mDragging) {
                // Grab the sky: it follows the finger, so dragging right turns the view left.
                const float degreesPerPixel = DRAG_FIELD_OF_VIEW / std::max(1.0f, mPixels.y);
                const Vector2 d = at - mLastDrag;
                phone.LookAt(phone.Elevation() + d.y * degreesPerPixel, phone.Bearing() - d.x * degreesPerPixel, 0);
            }
            mLastDrag = at;
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (aEvent.button.button != SDL_BUTTON_LEFT || !mPressed) break;
            mPressed = false;
            input.QueuePointerRelease(ToPixels(static_cast<float>(aEvent.button.x), static_cast<float>(aEvent.button.y)));
            break;
        case SDL_KEYDOWN: {
            if (aEvent.key.repeat) break;
            const SDL_Keycode key = aEvent.key.keysym.sym;
            if (key == SDLK_PAGEDOWN || key == SDLK_s) {
                // To the floor, and back to where the phone looked before.
                if (!mTilted) {
                    mElevationBeforeTilt = phone.Elevation();
                    phone.LookAt(FLOOR_ELEVATION, phone.Bearing(), TILT_SECONDS);
                } else {
                    phone.LookAt(mElevationBeforeTilt, phone.Bearing(), TILT_SECONDS);
                }
                mTilted = !mTilted;
            }
            input.QueueKeyPress(KeyOf(key));
            break;
        }
        case SDL_KEYUP: input.QueueKeyRelease(KeyOf(aEvent.key.keysym.sym)); break;
        default: break;
    }
}

void SdlWindow::Draw(const DrawList& aList) {
    if (!mRasterizer) return;
    mRasterizer->Draw(aList);
    if (mCaptureNext) {
        // Cleared before reading, so one request makes one attempt, whether it succeeds or not.
        mCaptureNext = false;
        const int w = static_cast<int>(mPixels.x), h = static_cast<int>(mPixels.y);
        mCapture = Bitmap(w, h);
        // Must come before SDL_RenderPresent, after which the back buffer's contents are no longer
        // defined. RGBA32 is four bytes a pixel, hence rows of w * 4.
        mHasCapture = SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, mCapture.pixels.data(), w * 4) == 0;
    }
    SDL_RenderPresent(mRenderer);
}

bool SdlWindow::ReadPixels(Bitmap& aOut, std::string& aError) {
    if (!mHasCapture) {
        aError = std::string("no picture of the window was captured: ") + SDL_GetError();
        return false;
    }
    // Copies the capture and keeps it, so repeated calls give the same picture until another
    // capture is taken.
    aOut = mCapture;
    return true;
}

}  // namespace eng
