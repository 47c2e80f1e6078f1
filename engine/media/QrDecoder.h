#pragma once
// The QR decoder of the camera picture. While it works it hands each new
// camera picture to a worker thread, so the frame never waits for a decode:
// the newest picture wins and pictures that arrive while a decode runs replace
// each other. Results are handed over at the start of a frame on the main
// thread: the first text found goes to the finished listeners with a direction
// (the code's centre in the picture: x and y as fractions, z 0), and the busy
// flag `decoding` is set, which holds further results back until it is
// cleared. Only texts are passed on. Where pictures are read elsewhere (the
// browser's reader, which answers later), an external reader takes the place
// of the worker thread, with the same newest-picture-wins order.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/math/Vector.h"
#include "engine/media/Bitmap.h"
#include "engine/media/QrReader.h"
#include "engine/world/System.h"

namespace eng {

class World;

class QrDecoder : public System {
public:
    explicit QrDecoder(World& aWorld);
    ~QrDecoder() override;

    // Called with the decoded text and its direction, on the main thread.
    Signal<const std::string&, const Vector3&> onFinished;

    // Plays the camera and decodes its pictures.
    void StartWork();
    // Stops decoding and the camera; a decode under way is dropped.
    void StopWork();
    [[nodiscard]] bool IsWorking() const { return mWorking; }
    // The busy flag: set when a text was handed over; cleared by the user to read again.
    [[nodiscard]] bool IsDecoding() const { return mDecoding; }
    void SetDecoding(bool aDecoding) { mDecoding = aDecoding; }
    // A disabled decoder reads nothing and hands nothing over.
    [[nodiscard]] bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool aEnabled) { mEnabled = aEnabled; }

    // Deterministic runs (headless): a frame waits for the decode of the
    // previous frame's picture, so results land exactly one frame later.
    void SetWaitForResults(bool aWait) { mWaitForResults = aWait; }
    void SetReadOptions(const QrReadOptions& aOptions);

    // Reads pictures outside this system (no worker thread is started): it is
    // handed one picture at a time and answers through CompleteExternalRead.
    using ExternalReader = std::function<void(const Bitmap&, const QrReadOptions&)>;
    void SetExternalReader(ExternalReader aReader) { mExternalReader = std::move(aReader); }
    // The external reader's codes for the picture it was handed last.
    void CompleteExternalRead(std::vector<QrFound> aFound);

    // Hands a picture to the worker (the camera's new pictures go this way).
    void Submit(const Bitmap& aPicture);
    // Hands over a finished result, if there is one (the frame calls it first).
    void Deliver();
    // Whether this text was handed over since the decoder was made (the last 64 texts count).
    [[nodiscard]] bool HasHandedOver(const std::string& aText) const;
    // Whether the worker has a picture waiting or under decode.
    [[nodiscard]] bool IsBusy() const;

    void OnFrame(FramePhase aPhase) override;
    void OnQuit() override { StopWork(); }

private:
    void RunWorker();
    // Stores a finished read unless an older one found codes (lock held).
    void KeepResult(std::vector<QrFound> aFound, std::uint64_t aGeneration);
    // Hands the pending picture to the external reader when it is free (lock held).
    void StartExternalRead();

    World& mWorld;
    bool mWorking = false;
    bool mDecoding = false;
    bool mEnabled = true;
    bool mWaitForResults = false;
    std::uint64_t mSeenVersion = 0;
    std::vector<std::string> mHandedOver;

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::optional<Bitmap> mPending;             // the newest picture not yet taken by the worker
    std::uint64_t mGeneration = 0;             // moves on at StopWork: older results are dropped
    std::uint64_t mPendingGeneration = 0;
    bool mRunning = false;                     // the worker is decoding
    std::optional<std::vector<QrFound>> mResult;
    std::uint64_t mResultGeneration = 0;
    QrReadOptions mOptions;
    bool mQuit = false;
    ExternalReader mExternalReader;
    std::uint64_t mExternalGeneration = 0;     // of the picture the external reader has
    std::thread mWorker;                       // started with the first picture
};

}  // namespace eng
