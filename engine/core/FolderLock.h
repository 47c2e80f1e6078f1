#pragma once
// One process at a time owns a folder: an advisory lock (flock) on a file in
// it, held until the lock is destroyed or the process ends, however it ends.
// Processes that do not ask are not stopped; every instance of the program asks.
#include <memory>
#include <string>

namespace eng {

class FolderLock {
public:
    enum class EResult {
        Taken,        // aLock holds the folder now
        Busy,         // another process holds it; aWhy names it ("process 1234")
        Unavailable,  // the lock file cannot be made or locked (aWhy says why)
    };
    static constexpr const char* FILE_NAME = "instance.lock";

    // Makes the folder when missing. Never waits for the holder.
    static EResult Take(const std::string& aFolder, std::unique_ptr<FolderLock>& aLock, std::string& aWhy);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int aFd) : mFd(aFd) {}
    int mFd;
};

}  // namespace eng
