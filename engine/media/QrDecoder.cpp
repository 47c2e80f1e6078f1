#include "engine/media/QrDecoder.h"

#include <algorithm>

#include "engine/world/World.h"
#include "engine/log/Trace.h"
#include "engine/media/DeviceCamera.h"

namespace eng {

QrDecoder::QrDecoder(World& aWorld) : mWorld(aWorld), mWorker([this] { RunWorker(); }) {}

QrDecoder::~QrDecoder() {
    {
        std::lock_guard lock(mMutex);
        mQuit = true;
    }
    mWake.notify_all();
    mWorker.join();
}

void QrDecoder::StartWork() {
    mWorking = true;
    if (auto* camera = mWorld.TryGet<DeviceCamera>()) camera->Play();
}

void QrDecoder::StopWork() {
    if (!mWorking) return;
    mWorking = false;
    {
        std::lock_guard lock(mMutex);
        ++mGeneration;
        mPending.reset();
        mResult.reset();
    }
    if (auto* camera = mWorld.TryGet<DeviceCamera>()) camera->Stop();
}

void QrDecoder::SetReadOptions(const QrReadOptions& aOptions) {
    std::lock_guard lock(mMutex);
    mOptions = aOptions;
}

void QrDecoder::Submit(const Bitmap& aPicture) {
    {
        std::lock_guard lock(mMutex);
        mPending = aPicture;
        mPendingGeneration = mGeneration;
    }
    mWake.notify_one();
}

bool QrDecoder::IsBusy() const {
    std::lock_guard lock(mMutex);
    return mPending.has_value() || mRunning;
}

bool QrDecoder::HasHandedOver(const std::string& aText) const {
    for (const auto& text : mHandedOver)
        if (text == aText) return true;
    return false;
}

void QrDecoder::Deliver() {
    std::vector<QrFound> found;
    {
        std::unique_lock lock(mMutex);
        if (mWaitForResults) mDone.wait(lock, [this] { return !mPending && !mRunning; });
        if (!mResult) return;
        const bool current = mResultGeneration == mGeneration;
        found = std::move(*mResult);
        mResult.reset();
        if (!current) return;
    }
    if (found.empty() || !mWorking || !mEnabled || mDecoding) return;
    const QrFound& first = found.front();
    mDecoding = true;
    if (mHandedOver.size() >= 64) mHandedOver.erase(mHandedOver.begin());
    mHandedOver.push_back(first.text);
    if (Trace* trace = mWorld.GetTrace()) trace->Write("qr", {{"op", "decoded"}, {"text", first.text}});
    const Vector3 direction{first.centerX, first.centerY, 0};
    onFinished.Invoke(first.text, direction);
}

void QrDecoder::OnFrame(FramePhase) {
    Deliver();
    if (!mWorking || !mEnabled || mDecoding) return;
    auto* camera = mWorld.TryGet<DeviceCamera>();
    if (!camera || !camera->IsPlaying() || camera->PictureVersion() == mSeenVersion) return;
    mSeenVersion = camera->PictureVersion();
    Submit(camera->Picture());
}

void QrDecoder::RunWorker() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mQuit || mPending.has_value(); });
        if (mQuit) return;
        Bitmap picture = std::move(*mPending);
        mPending.reset();
        const std::uint64_t generation = mPendingGeneration;
        const QrReadOptions options = mOptions;
        mRunning = true;
        lock.unlock();
        std::vector<QrFound> found = ReadQrCodes(picture, options);
        lock.lock();
        mRunning = false;
        // A newer picture that arrived meanwhile still wins: this result is kept
        // only until that one is read, and found codes are not thrown away.
        if (!found.empty() || !mResult) {
            mResult = std::move(found);
            mResultGeneration = generation;
        }
        mDone.notify_all();
    }
}

}  // namespace eng
