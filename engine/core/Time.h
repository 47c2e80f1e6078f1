#pragma once
#include <cstdint>

namespace eng {

// The frame clock. With virtual time (headless) every frame lasts exactly
// 1/30 s and the "real" time is virtual too, so runs are repeatable.
struct Time {
    std::int64_t frameCount = 0;     // frames started so far; 0 before the first frame
    double time = 0;                 // scaled seconds since start
    double unscaledTime = 0;         // unscaled seconds since start
    double realtimeSinceStartup = 0; // real seconds since start (virtual in headless mode)
    float deltaTime = 0;             // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int targetFrameRate = 30;
    int sleepTimeout = 0;            // seconds before the screen sleeps; NEVER_SLEEP keeps it on

    static constexpr int NEVER_SLEEP = -1;
    static constexpr int HEADLESS_FRAME_RATE = 30;
};

}  // namespace eng
