#pragma once
// A real file system whose writes can be made to fail, or the process to stop,
// at a chosen byte or system call.
#include "engine/core/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

class FaultyFileSystem : public eng::FileSystem {
public:
    long failAtByte = -1;     // the write that would pass this byte fails (or stops the process)
    int failErrno = ENOSPC;
    bool stopProcess = false;  // _exit() instead of failing: an interrupted save
    int failOpenErrno = 0;     // creating the temporary file fails with this
    int failMkdirErrno = 0;
    bool failFsync = false;
    bool failRename = false;
    int failLinkErrno = 0;
    std::size_t written = 0;

protected:
    int SysOpen(const char* aPath, int aFlags, mode_t aMode) override {
        if (failOpenErrno != 0) {
            errno = failOpenErrno;
            return -1;
        }
        return FileSystem::SysOpen(aPath, aFlags, aMode);
    }
    ssize_t SysWrite(int aFd, const void* aData, std::size_t aSize) override {
        if (failAtByte >= 0) {
            const std::size_t room = static_cast<std::size_t>(failAtByte) - std::min(written, std::size_t(failAtByte));
            if (room == 0) {
                if (stopProcess) _exit(0);
                errno = failErrno;
                return -1;
            }
            aSize = std::min(aSize, room);
        }
        const ssize_t wrote = FileSystem::SysWrite(aFd, aData, aSize);
        if (wrote > 0) written += static_cast<std::size_t>(wrote);
        return wrote;
    }
    int SysFsync(int aFd) override {
        if (failFsync) {
            errno = EIO;
            return -1;
        }
        return FileSystem::SysFsync(aFd);
    }
    int SysRename(const char* aFrom, const char* aTo) override {
        if (failRename) {
            errno = EXDEV;
            return -1;
        }
        return FileSystem::SysRename(aFrom, aTo);
    }
    int SysLink(const char* aFrom, const char* aTo) override {
        if (failLinkErrno != 0) {
            errno = failLinkErrno;
            return -1;
        }
        return FileSystem::SysLink(aFrom, aTo);
    }
    int SysMkdir(const char* aPath, mode_t aMode) override {
        if (failMkdirErrno != 0) {
            errno = failMkdirErrno;
            return -1;
        }
        return FileSystem::SysMkdir(aPath, aMode);
    }
};

// A fresh folder below the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") +
                              "/skyhunt-test-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) std::abort();
        mPath = buffer.data();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& aName) const { return mPath + "/" + aName; }

private:
    std::string mPath;
};

inline std::vector<std::uint8_t> Bytes(const std::string& aText) { return {aText.begin(), aText.end()}; }

}  // namespace testing_support
