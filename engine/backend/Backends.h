#pragma once
// The backends of this build, one folder each under engine/backend/, listed
// once in engine/backend/CMakeLists.txt (SKYHUNT_BACKENDS). Each folder's
// library defines its entry, `const BackendEntry& BackendEntry_<folder>()`;
// the table below is made from the list, as a platform table is.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/math/Vector.h"

namespace eng {

// What a program asks of whichever backend it chooses; each takes what applies to it.
struct BackendSettings {
    bool paced = true;        // frames at the platform's rate of real time; false (headless): as fast as they go
    Vector2 screen;           // headless: the phone's screen in pixels; zero: the UI's default
    bool render = false;      // headless: draw every frame off screen, as a window would
    bool frameStats = false;  // a window: print the frames' work times (median, p99) when they end
    std::string audioOut;     // mix in virtual time into this WAV file, not on the platform's sound
    std::string title = "skyhunt";  // a window's title
    std::string renderDriver = "auto";  // a window: "auto" (the GPU where one can be had), "gpu" or "software"
};

struct BackendEntry {
    const char* name;         // what a program chooses it by ("headless", "window")
    const char* description;  // one line for --help
    // The backend; null with the reason when the platform cannot be opened (no display).
    std::unique_ptr<Backend> (*open)(const BackendSettings& aSettings, std::string& aError);
};

// This build's backends, in the order listed.
[[nodiscard]] const std::vector<const BackendEntry*>& Backends();
// The backend of that name; null when this build has none.
[[nodiscard]] const BackendEntry* FindBackend(std::string_view aName);

}  // namespace eng
