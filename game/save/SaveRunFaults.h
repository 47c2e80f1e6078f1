#pragma once
// What went wrong with saving during one run of the world, kept after its
// objects are gone so that the command line can end the run accordingly.

namespace game {

// Exit status of a headless run in which a save did not happen.
constexpr int SAVE_FAILED_EXIT = 3;

// A world-local record (World::Local<SaveRunFaults>()).
struct SaveRunFaults {
    int failedSaves = 0;  // saves asked for that were not written
};

}  // namespace game
