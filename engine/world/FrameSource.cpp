/*
 * Advances a frame's clocks by an exact fixed period or by a measured duration.
 */
#include "engine/world/FrameSource.h"

#include <algorithm>

namespace eng {

double FixedStepTime::AdvanceTime(Time& aTime) {
    aTime.unscaledTime = static_cast<double>(aTime.frameCount) / mFrameRate;
    // At a rate of 60 and a timeScale of 0.5, 120 frames add 60 scaled frames, so time reads 1.0.
    mScaledFrames += aTime.timeScale;
    aTime.time = mScaledFrames / mFrameRate;
    aTime.realtimeSinceStartup = aTime.unscaledTime;
    return 1.0 / mFrameRate;
}

double MeasuredTime::AdvanceTime(Time& aTime) {
    const double unscaled = mNextFrameDuration > 0 ? mNextFrameDuration : 1.0 / std::max(1, aTime.targetFrameRate);
    aTime.unscaledTime += unscaled;
    aTime.time += unscaled * aTime.timeScale;
    aTime.realtimeSinceStartup += unscaled;
    return unscaled;
}

}  // namespace eng
