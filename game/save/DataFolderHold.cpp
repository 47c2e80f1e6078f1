/*
 * Reduces the three results of FolderLock::Take to a go or stop answer: only Busy stops the run,
 * while Taken and Unavailable both return true, so a true result alone does not prove that the
 * folder is locked.
 */
#include "game/save/DataFolderHold.h"

#include "engine/core/Log.h"

namespace game {

bool HoldDataFolder(const std::string& aDataDir, std::unique_ptr<eng::FolderLock>& aHold) {
    std::string why;
    switch (eng::FolderLock::Take(aDataDir, aHold, why)) {
    case eng::FolderLock::EResult::Taken:
        return true;
    case eng::FolderLock::EResult::Busy:
        eng::Log::Error("the data folder " + aDataDir + " is in use by another skyhunt (" + why +
                        "); close that one first, or choose another folder with --data-dir");
        return false;
    case eng::FolderLock::EResult::Unavailable:
        break;
    }
    eng::Log::Warning("the data folder " + aDataDir + " cannot be locked (" + why +
                      "); another instance on it would not be stopped");
    return true;
}

}  // namespace game
