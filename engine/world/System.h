#pragma once
// A system: a part of the engine (or of a backend) that the world owns and
// runs at fixed points of its frame. Systems are reached by type through the
// world (World::Get<T>), never through a global.
#include <cstdint>

namespace eng {

// The points of World::Frame at which systems run, in frame order
// (engine/README.md lists the whole frame).
enum class FramePhase : std::uint8_t {
    Input,            // step 1, after time: devices and pollers feed the frame's input
    AfterRoutines,    // step 5, after the routines (animation runs here)
    AfterLateUpdate,  // step 6, after OnLateUpdate
    Render,           // step 7, the frame is drawn
    Count
};

class System {
public:
    virtual ~System() = default;
    // Runs once a frame at each phase the system was added for, in the order
    // the systems were added.
    virtual void OnFrame(FramePhase aPhase) { (void)aPhase; }
    // The application quits: after every component's OnApplicationQuit,
    // before the scenes are torn down.
    virtual void OnQuit() {}
    // The application went to the background (true: a minimised window, a
    // hidden page) or came back (false): after every component's hook.
    virtual void OnApplicationPause(bool aPaused) { (void)aPaused; }
};

}  // namespace eng
