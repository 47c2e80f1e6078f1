#pragma once
// The device camera: a source of pictures that plays and stops, with the
// current picture kept as a texture (its version moves on every new picture).
// A source that cannot open, or is lost before its first picture (a picture
// file that does not decode), leaves the camera not playing, with one log
// line; a source lost while playing (a webcam unplugged) stops it the same way.
#include <memory>
#include <string>

#include "engine/media/CameraSource.h"
#include "engine/media/Texture.h"
#include "engine/world/System.h"

namespace eng {

class World;

class DeviceCamera : public System {
public:
    explicit DeviceCamera(World& aWorld);
    ~DeviceCamera() override;

    // Opens the platform's own cameras by device name (the desktop's v4l2:DEVICE);
    // the backend sets it. Without one, a device camera is refused.
    void SetDeviceOpener(CameraDeviceOpener aOpener) { mDeviceOpener = std::move(aOpener); }
    [[nodiscard]] const CameraDeviceOpener& DeviceOpener() const { return mDeviceOpener; }
    // Replaces the source (null: no camera); a camera that is wanted playing plays the new one.
    void SetSource(std::unique_ptr<CameraSource> aSource);
    [[nodiscard]] bool HasSource() const { return mSource != nullptr; }
    // The size wanted of the next opening, where the source can choose.
    void RequestSize(int aWidth, int aHeight);
    // Deterministic runs (headless): the frame waits for a picture being
    // decoded, so it shows on the same frame in every run.
    void SetWaitForPictures(bool aWait);

    // Plays the camera; it stays wanted while a source is missing or fails to
    // open, so a source set later starts playing.
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const { return mPlaying; }
    // Play was called and Stop not since, whether or not a picture can come.
    [[nodiscard]] bool IsWanted() const { return mWanted; }
    // The current picture's size; 0 before the first picture, and once the
    // camera is stopped (Stop) and nothing but the camera holds its texture.
    [[nodiscard]] int Width() const { return mTexture->image.width; }
    [[nodiscard]] int Height() const { return mTexture->image.height; }
    [[nodiscard]] const Bitmap& Picture() const { return mTexture->image; }
    [[nodiscard]] std::uint64_t PictureVersion() const { return mTexture->version; }
    // The picture as a texture a renderer can show; the same object for the camera's life.
    [[nodiscard]] std::shared_ptr<const Texture> GetTexture() const { return mTexture; }

    // Reads the source once a frame.
    void OnFrame(FramePhase aPhase) override;
    void OnQuit() override { Stop(); }

private:
    World& mWorld;
    CameraDeviceOpener mDeviceOpener;
    std::unique_ptr<CameraSource> mSource;
    std::shared_ptr<Texture> mTexture;
    int mRequestedWidth = 0, mRequestedHeight = 0;
    bool mPlaying = false;
    bool mWanted = false;  // Play was called and Stop not since
    bool mDelivered = false;  // the source gave a picture since it opened
    bool mWaitForPictures = false;
    double mStartTime = 0;
};

}  // namespace eng
