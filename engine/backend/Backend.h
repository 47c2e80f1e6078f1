#pragma once
// The platform seam. The app chooses one backend at start (headless, the
// desktop window, later the browser), gives it to the world as its frame
// source and attaches it; nothing above this folder knows which one runs.
#include "engine/world/FrameSource.h"

namespace eng {

class World;

class Backend : public FrameSource {
public:
    // Adds the backend's systems to the world it drives: input and device
    // pumps at FramePhase::Input, presenting at FramePhase::Render. The
    // backend must outlive the world.
    virtual void Attach(World& aWorld) = 0;
};

}  // namespace eng
