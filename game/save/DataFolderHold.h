#pragma once
// One instance of the game owns a data folder at a time: two writing one save
// would each overwrite the other's progress, the last writer winning.
#include <memory>
#include <string>

#include "engine/core/FolderLock.h"

namespace game {

// Exit status of a run that found its data folder held by another instance.
constexpr int DATA_FOLDER_IN_USE_EXIT = 4;

// Takes this run's hold on aDataDir into aHold. False, after an error line
// saying which folder and who holds it, when another instance does. A folder
// that cannot be locked at all (it cannot be made) gives a warning and true:
// the run goes on, and its saves report what fails.
bool HoldDataFolder(const std::string& aDataDir, std::unique_ptr<eng::FolderLock>& aHold);

}  // namespace game
