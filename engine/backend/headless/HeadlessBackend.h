#pragma once
// No window and virtual time: every frame lasts exactly 1/30 s, so runs
// repeat exactly. Input comes from scripts and tests (input pollers), the
// gyroscope from the world's simulated phone.
#include "engine/backend/Backend.h"

namespace eng {

class HeadlessBackend final : public Backend {
public:
    double AdvanceTime(Time& aTime) override { return mFrames.AdvanceTime(aTime); }
    [[nodiscard]] bool IsVirtualTime() const override { return true; }
    // Nothing to pump: headless input is queued by pollers during the frame.
    void Attach(World& aWorld) override { (void)aWorld; }

private:
    FixedStepTime mFrames{Time::HEADLESS_FRAME_RATE};
};

}  // namespace eng
