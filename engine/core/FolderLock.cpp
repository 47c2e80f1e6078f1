/*
 * Claims a folder by taking a non-blocking flock on a file in it and keeping the descriptor open
 * in the FolderLock. The lock lives with that descriptor, not with the file, so one left by an
 * earlier run blocks nobody. Unless the result is Taken, aLock stays as it was.
 */
#include "engine/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/FileSystem.h"

namespace eng {

FolderLock::EResult FolderLock::Take(const std::string& aFolder, std::unique_ptr<FolderLock>& aLock, std::string& aWhy) {
    try {
        FileSystem::Native().CreateDirectories(aFolder, 0700);
    } catch (const FileError& e) {
        aWhy = e.what();
        return EResult::Unavailable;
    }
    const std::string path = aFolder + "/" + FILE_NAME;
    // Close-on-exec: a helper program started by the holder never keeps the folder after it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    // A symbolic link under that name ends here too, since O_NOFOLLOW refuses it.
    if (fd < 0) {
        aWhy = "cannot open '" + path + "': " + std::strerror(errno);
        return EResult::Unavailable;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        aWhy = "cannot lock '" + path + "': not a regular file";
        ::close(fd);
        return EResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because later calls may overwrite errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            // The holder wrote its process id; it is only for the message.
            char text[32] = {};
            // The spare byte keeps the text terminated for strtol: "1234\n" gives 1234, an empty
            // file 0 and so "another process".
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            const long pid = got > 0 ? std::strtol(text, nullptr, 10) : 0;
            aWhy = pid > 0 ? "process " + std::to_string(pid) : "another process";
            ::close(fd);
            return EResult::Busy;
        }
        aWhy = "cannot lock '" + path + "': " + std::strerror(error);
        ::close(fd);
        return EResult::Unavailable;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Only done once locked, so a losing process never erases the holder's id.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    aLock.reset(new FolderLock(fd));
    return EResult::Taken;
}

// Closing the descriptor releases the flock; the file stays.
FolderLock::~FolderLock() { ::close(mFd); }

}  // namespace eng
