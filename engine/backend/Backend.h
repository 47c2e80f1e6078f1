#pragma once
// The platform seam. A program chooses one backend at start (engine/backend/
// Backends.h lists them), gives it to the world as its frame source, attaches
// it, and asks it for everything a platform decides; nothing above this
// folder knows which one runs. Each backend lives in its own folder here.
//
// Besides what the functions below name, a backend reports through the world
// it attached to, from its input pump:
// - the device's back key (a desktop's Escape, a phone's back button) as
//   Input::BACK_KEY;
// - the app going to the background and coming back (a window minimised, a
//   page's tab hidden) as World::SetApplicationPaused(true / false).
#include <functional>
#include <memory>
#include <string>

#include "engine/world/FrameSource.h"

namespace eng {

class AudioOutput;
class CameraSource;
class DeviceCamera;
class QrDecoder;
class Renderer;
class ScriptRunner;
class Trace;
class WebViewBackend;
class World;

class Backend : public FrameSource {
public:
    // The frame loop: calls aFrame once a frame, at the platform's pace and
    // with the frame's duration measured, until it returns false. A platform
    // whose host owns the loop (a page's animation frames) returns at once and
    // keeps calling from there: aFrame must then use nothing on the caller's stack.
    virtual void RunFrames(std::function<bool()> aFrame) = 0;

    // Adds the backend's systems to the world it drives: input and device
    // pumps at FramePhase::Input, presenting at FramePhase::Render. The
    // backend must outlive the world.
    virtual void Attach(World& aWorld) = 0;
    // Drawing start: makes the world's renderer draw on the platform's screen
    // each frame; false with the reason when it cannot.
    virtual bool StartDrawing(Renderer& aRenderer, std::string& aError) = 0;

    // The sound output the audio engine plays on.
    [[nodiscard]] virtual std::unique_ptr<AudioOutput> MakeAudioOutput() = 0;
    // Seconds of each frame that may go to making long sound clips; 0 makes them at once.
    [[nodiscard]] virtual double ClipWorkPerFrame() const;
    // Where the contest page opens; aTrace (may be null) is the run's trace.
    [[nodiscard]] virtual std::unique_ptr<WebViewBackend> MakeWebView(Trace* aTrace) = 0;

    // What the device camera sees when the player names nothing; null: no camera.
    [[nodiscard]] virtual std::unique_ptr<CameraSource> MakeDefaultCamera();
    // The cameras the platform opens by device name (DeviceCamera::SetDeviceOpener).
    virtual void ConfigureCamera(DeviceCamera& aCamera);
    // The QR reader mode: the platform's own reader may serve the decoder
    // (QrDecoder::SetExternalReader); left alone, its worker thread reads.
    virtual void ConfigureQrReader(QrDecoder& aDecoder);
    // File-storage sync: told of every completed write (FileSystem's written
    // listener); a platform whose files live in memory persists them here.
    virtual void SyncStorage(const std::string& aPath);
    // Whether the program may end itself (a game's quit button): a page cannot close its tab.
    [[nodiscard]] virtual bool CanQuit() const { return true; }
    // Script commands the platform serves (a screenshot of its screen); aScreenshotDir
    // is where relative names go. Called after StartDrawing.
    virtual void AddScriptCommands(ScriptRunner& aRunner, const std::string& aScreenshotDir);
};

}  // namespace eng
