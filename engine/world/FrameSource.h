#pragma once
// Where each frame's time comes from: the platform's side of the frame. The
// app chooses a backend once at start (engine/backend/) and gives its frame
// source to the world; nothing else in the engine knows which one runs.
#include "engine/core/Time.h"

namespace eng {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Advances aTime's clocks by one frame (frameCount is already counted) and
    // returns the frame's unscaled duration in seconds.
    virtual double AdvanceTime(Time& aTime) = 0;
    // True when time is virtual (repeatable runs): the clock then starts at the
    // system's local now and advances with the frames.
    [[nodiscard]] virtual bool IsVirtualTime() const = 0;
    // The application comes back from a pause: the next frame lasts one
    // period of the target frame rate, not the time spent away.
    virtual void RestartTiming() {}
};

// Virtual time: every frame lasts exactly 1/frame rate; times are counted in
// frames so they stay exact, and "real" time is virtual too.
class FixedStepTime final : public FrameSource {
public:
    explicit FixedStepTime(int aFrameRate = Time::HEADLESS_FRAME_RATE) : mFrameRate(aFrameRate) {}
    double AdvanceTime(Time& aTime) override;
    [[nodiscard]] bool IsVirtualTime() const override { return true; }

private:
    int mFrameRate;
    double mScaledFrames = 0;  // scaled time in frames, exact for a scale of 1
};

// Real time: each frame lasts what the platform measured for it, or one
// period of the target frame rate until it has measured one.
class MeasuredTime final : public FrameSource {
public:
    void SetNextFrameDuration(double aSeconds) { mNextFrameDuration = aSeconds; }
    double AdvanceTime(Time& aTime) override;
    [[nodiscard]] bool IsVirtualTime() const override { return false; }
    void RestartTiming() override { mNextFrameDuration = 0; }

private:
    double mNextFrameDuration = 0;
};

}  // namespace eng
