/*
 * Takes camera pictures frame by frame, has them read by its own worker or an external reader, and
 * gives the first text found to the listeners on a later frame. A pending picture, a read under
 * way and a result are shared under the mutex. Each picture carries the generation it was
 * submitted in, and StopWork moves that number on, so Deliver can tell a read begun earlier and
 * drop it.
 */
#include "engine/media/QrDecoder.h"

#include <algorithm>

#include "engine/world/World.h"
#include "engine/log/Trace.h"
#include "engine/media/DeviceCamera.h"

namespace eng {

QrDecoder::QrDecoder(World& aWorld) : mWorld(aWorld) {}

QrDecoder::~QrDecoder() {
    {
        std::lock_guard lock(mMutex);
        mQuit = true;
    }
    mWake.notify_all();
    // The worker uses this object's members, so the join waits out a read under way; a picture
    // still pending is not read.
    if (mWorker.joinable()) mWorker.join();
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
        // A read under way cannot be recalled: if its picture was tagged 0 and the generation is
        // now 1, Deliver discards the result.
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
        if (mExternalReader) {
            StartExternalRead();
            return;
        }
        if (!mWorker.joinable()) mWorker = std::thread([this] { RunWorker(); });
    }
    mWake.notify_one();
}

void QrDecoder::StartExternalRead() {
    if (mRunning || !mPending) return;
    const Bitmap picture = std::move(*mPending);
    mPending.reset();
    mExternalGeneration = mPendingGeneration;
    mRunning = true;
    // The mutex is held here and CompleteExternalRead takes it too, so the reader must return
    // first and answer later.
    mExternalReader(picture, mOptions);
}

void QrDecoder::CompleteExternalRead(std::vector<QrFound> aFound) {
    std::lock_guard lock(mMutex);
    if (!mRunning) return;
    mRunning = false;
    // Texts come from outside the program: only well-formed UTF-8 of a QR code's length is kept.
    std::erase_if(aFound, [](const QrFound& aCode) { return aCode.text.size() > MAX_QR_TEXT * 4 || !IsValidUtf8(aCode.text); });
    KeepResult(std::move(aFound), mExternalGeneration);
    // A picture that arrived during the read is handed on now; otherwise it would wait for the
    // next Submit.
    StartExternalRead();
}

void QrDecoder::KeepResult(std::vector<QrFound> aFound, std::uint64_t aGeneration) {
    // A newer picture that arrived meanwhile still wins: this result is kept
    // only until that one is read, and found codes are not thrown away.
    if (!aFound.empty() || !mResult) {
        mResult = std::move(aFound);
        mResultGeneration = aGeneration;
    }
    mDone.notify_all();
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
        // An external reader answers from outside this frame: nothing to wait for.
        if (mWaitForResults && !mExternalReader) mDone.wait(lock, [this] { return !mPending && !mRunning; });
        if (!mResult) return;
        const bool current = mResultGeneration == mGeneration;
        found = std::move(*mResult);
        // Emptied before the checks below, so codes found while the busy flag is set are dropped,
        // not queued.
        mResult.reset();
        if (!current) return;
    }
    if (found.empty() || !mWorking || !mEnabled || mDecoding) return;
    const QrFound& first = found.front();
    // Set before the listeners run, so one of them may clear it at once to go on reading.
    mDecoding = true;
    // At 64 texts the oldest goes; a repeated text takes a place each time.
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
    // Marked only on submitting, so a picture passed over while busy or disabled can still be read
    // afterwards.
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
        // Copied under the lock, because Submit and SetReadOptions may change both during the
        // read.
        const std::uint64_t generation = mPendingGeneration;
        const QrReadOptions options = mOptions;
        mRunning = true;
        lock.unlock();
        std::vector<QrFound> found = ReadQrCodes(picture, options);
        lock.lock();
        mRunning = false;
        KeepResult(std::move(found), generation);
    }
}

}  // namespace eng
