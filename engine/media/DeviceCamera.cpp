#include "engine/media/DeviceCamera.h"

#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/media/CameraSource.h"

namespace eng {

DeviceCamera::DeviceCamera(World& aWorld) : mWorld(aWorld), mTexture(std::make_shared<Texture>()) {}

DeviceCamera::~DeviceCamera() { Stop(); }

void DeviceCamera::SetSource(std::unique_ptr<CameraSource> aSource) {
    const bool wanted = mWanted;
    Stop();
    mSource = std::move(aSource);
    if (mSource) mSource->SetWaitForPictures(mWaitForPictures);
    if (wanted && mSource) Play();
}

void DeviceCamera::SetWaitForPictures(bool aWait) {
    mWaitForPictures = aWait;
    if (mSource) mSource->SetWaitForPictures(aWait);
}

void DeviceCamera::RequestSize(int aWidth, int aHeight) {
    mRequestedWidth = aWidth;
    mRequestedHeight = aHeight;
}

void DeviceCamera::Play() {
    mWanted = true;
    if (mPlaying) return;
    if (!mSource) {
        Log::Warning("Camera: there is no camera to play");
        return;
    }
    std::string error;
    if (!mSource->Open(mRequestedWidth, mRequestedHeight, error)) {
        Log::Warning("Camera: cannot open " + mSource->Name() + ": " + error);
        return;
    }
    mPlaying = true;
    mDelivered = false;
    mStartTime = mWorld.GetTime().realtimeSinceStartup;
    OnFrame(FramePhase::Input);  // a source that has a picture ready shows it at once
}

void DeviceCamera::Stop() {
    mWanted = false;
    if (!mPlaying) return;
    mPlaying = false;
    if (mSource) mSource->Close();
}

void DeviceCamera::OnFrame(FramePhase) {
    if (!mPlaying) {
        // A stopped camera's last picture stays while something shows it (a
        // screen closing over it) and goes with the last of them: a frame is
        // megabytes. A lost camera, still wanted, keeps it.
        if (!mWanted && !mTexture->image.Empty() && mTexture.use_count() == 1) {
            mTexture->image = {};
            ++mTexture->version;
        }
        return;
    }
    std::string error;
    switch (mSource->Read(mWorld.GetTime().realtimeSinceStartup - mStartTime, mTexture->image, error)) {
        case CameraSource::ReadResult::NewPicture:
            ++mTexture->version;
            mDelivered = true;
            break;
        case CameraSource::ReadResult::NoChange:
            break;
        case CameraSource::ReadResult::Lost:
            if (mDelivered) {
                Log::Error("Camera: " + mSource->Name() + " stopped delivering pictures: " + error);
            } else {
                Log::Warning("Camera: cannot open " + mSource->Name() + ": " + error);
            }
            mPlaying = false;  // still wanted: a new source plays again
            mSource->Close();
            break;
    }
}

}  // namespace eng
