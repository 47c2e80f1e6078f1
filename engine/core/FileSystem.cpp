/*
 * Reads, writes, moves and lists files through POSIX calls and reports most failures as FileError
 * with the operation, path and error code. Both writers first let WriteTemp store the complete
 * data under a temporary name, then give it the final name, sync the folder and tell the listener,
 * in that order. WriteAtomic replaces what is there, while WriteNew and MoveNew leave an existing
 * entry alone and return false. Errors travel in errno, so it has to be saved before any cleanup
 * call.
 */
#include "engine/core/FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace eng {
namespace {

// Call this straight after the failing call: a close() or unlink() in between may overwrite errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

// The reason for refusing a FIFO, a socket or a device where a file is read.
class FileCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "file"; }
    // The value is ignored because NotARegularFile() is the one maker of codes in this category.
    std::string message(int) const override { return "not a regular file"; }
};

// An empty HOME counts as unset; the user database is asked next. The result is empty when neither
// knows a folder.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    passwd entry{};
    passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return {};
}

std::string XdgFolder(const char* aVariable, const char* aFallbackBelowHome) {
    const char* value = std::getenv(aVariable);
    if (value && value[0] == '/') return value;  // relative values are to be ignored
    const std::string home = HomeFolder();
    // Without a home folder the result stays empty, so the fallback never turns into a path below
    // the root.
    return home.empty() ? std::string() : home + aFallbackBelowHome;
}

}  // namespace

// The base class is initialised first, so the message is built before the strings are moved into
// the members.
FileError::FileError(std::string aOperation, std::string aPath, std::error_code aCode)
    : std::runtime_error("cannot " + aOperation + " '" + aPath + "': " + aCode.message()),
      mOperation(std::move(aOperation)),
      mPath(std::move(aPath)),
      mCode(aCode) {}

bool FileError::IsNotFound() const { return mCode == std::errc::no_such_file_or_directory; }

// ReadAll reports a folder with the standard code and other special files with the category above,
// so both are tested.
bool FileError::IsNotARegularFile() const { return mCode == std::errc::is_a_directory || mCode == NotARegularFile(); }

std::error_code NotARegularFile() {
    // Error categories are compared by address, so there must be a single instance. The value 1 is
    // non-zero because 0 would mean no error.
    static const FileCategory category;
    return {1, category};
}

FileSystem& FileSystem::Native() {
    static FileSystem native;
    return native;
}

// stat() follows symbolic links, so a link whose target is gone counts as not existing, as does a
// path that cannot be examined.
bool FileSystem::Exists(const std::string& aPath) const {
    struct stat info{};
    return ::stat(aPath.c_str(), &info) == 0;
}

bool FileSystem::IsDirectory(const std::string& aPath) const {
    struct stat info{};
    return ::stat(aPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void FileSystem::CreateDirectories(const std::string& aPath, mode_t aMode) {
    if (aPath.empty()) return;
    std::size_t end = 0;
    while (end != std::string::npos) {
        // Searching from end + 1 skips a leading slash. "/a/b" gives "/a" and then, with npos, the
        // whole path.
        end = aPath.find('/', end + 1);
        const std::string prefix = aPath.substr(0, end);
        if (prefix.empty() || prefix.back() == '/') continue;  // root or a doubled separator
        // Creating first and looking afterwards means that a folder made by someone else in the
        // meantime is no error.
        if (SysMkdir(prefix.c_str(), aMode) == 0) continue;
        const std::error_code error = LastError();
        if (error == std::errc::file_exists) {
            if (IsDirectory(prefix)) continue;
            throw FileError("create folder", prefix, std::make_error_code(std::errc::not_a_directory));
        }
        throw FileError("create folder", prefix, error);
    }
}

std::vector<std::uint8_t> FileSystem::ReadAll(const std::string& aPath, std::size_t aMaxBytes) {
    // Without O_NONBLOCK a FIFO would block the open until a writer came, and
    // nothing but a regular file is read: a FIFO or a device could block or never end.
    const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw FileError("open", aPath, LastError());
    std::vector<std::uint8_t> data;
    struct stat info{};
    // Asks about the open descriptor and not the path, so the check holds for the very file that
    // is read, even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        const std::error_code error = LastError();
        ::close(fd);
        throw FileError("read", aPath, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileError("read", aPath,
                        S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory) : NotARegularFile());
    }
    // The reported size only sets the reservation. The loop reads to the end, so a file that grows
    // meanwhile is still read whole, up to aMaxBytes.
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) <= aMaxBytes)
        data.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t block[4096];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const std::error_code error = LastError();
            ::close(fd);
            throw FileError("read", aPath, error);
        }
        if (got == 0) break;
        // Tested before the block is added: a file of exactly aMaxBytes passes, one byte more
        // throws.
        if (data.size() + static_cast<std::size_t>(got) > aMaxBytes) {
            ::close(fd);
            throw FileError("read", aPath, std::make_error_code(std::errc::file_too_large));
        }
        data.insert(data.end(), block, block + got);
    }
    ::close(fd);
    return data;
}

// Returns the name of a file that is fully written, synced and closed. The caller must then rename
// or unlink it; on a failed write, sync or close it is removed here.
std::string FileSystem::WriteTemp(const std::string& aPath, std::span<const std::uint8_t> aData, mode_t aMode) {
    // A fresh name for each write: a leftover of any kind (an interrupted write,
    // a folder someone made) at one name never blocks the next save.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // O_EXCL makes the open fail on a taken name, and only that failure is worth another try with
    // the next counter value.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The process id comes right after the prefix because RemoveStaleTemporaries reads it back
        // from there.
        temp = TempPrefixFor(aPath) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = SysOpen(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, aMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw FileError("create", temp, LastError());
    // Saves the error before cleaning up and always throws, so the code after a call to it does
    // not run.
    const auto fail = [&](const char* aOperation) {
        const std::error_code error = LastError();
        SysClose(fd);
        ::unlink(temp.c_str());
        throw FileError(aOperation, temp, error);
    };
    std::size_t done = 0;
    while (done < aData.size()) {
        const ssize_t wrote = SysWrite(fd, aData.data() + done, aData.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) fail("write");
        // A write of nothing sets no errno and would repeat forever, so it is turned into an I/O
        // error.
        if (wrote == 0) {
            errno = EIO;
            fail("write");
        }
        // A write may take only a part. Of 10,000 bytes with 4,096 taken, the next call starts at
        // 4,096 and offers 5,904.
        done += static_cast<std::size_t>(wrote);
    }
    // The data must reach the disk before the file gets its final name, or a crash could leave
    // that name on incomplete content.
    if (SysFsync(fd) != 0) fail("sync");
    // fail() is not used here because it would close the descriptor a second time, when its number
    // may already belong to another file.
    if (SysClose(fd) != 0) {
        const std::error_code error = LastError();
        ::unlink(temp.c_str());
        throw FileError("close", temp, error);
    }
    return temp;
}

// Syncing a file does not cover its folder entry, so the new name is made durable separately.
void FileSystem::SyncFolderOf(const std::string& aPath) {
    const std::string folder = ParentPath(aPath);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError("open folder", folder, LastError());
    // Some file systems cannot sync a folder (EINVAL); the rename itself is done then.
    if (SysFsync(fd) != 0 && errno != EINVAL) {
        const std::error_code error = LastError();
        SysClose(fd);
        throw FileError("sync folder", folder, error);
    }
    SysClose(fd);
}

void FileSystem::WriteAtomic(const std::string& aPath, std::span<const std::uint8_t> aData, mode_t aMode) {
    const std::string temp = WriteTemp(aPath, aData, aMode);
    // rename() swaps the name in one step, so a reader finds either the old content or the new,
    // never a mixture. If the folder sync below throws, the new content is already in place.
    if (SysRename(temp.c_str(), aPath.c_str()) != 0) {
        const std::error_code error = LastError();
        ::unlink(temp.c_str());
        throw FileError("replace", aPath, error);
    }
    SyncFolderOf(aPath);
    RemoveStaleTemporaries(aPath);
    TellWritten(aPath);
}

// Runs at the end of WriteAtomic and WriteNew, so a failed write is not announced. Move, MoveNew
// and Delete do not call it.
void FileSystem::TellWritten(const std::string& aPath) const {
    if (mWrittenListener) mWrittenListener(aPath);
}

void FileSystem::RemoveStaleTemporaries(const std::string& aPath) {
    // Temporaries of processes that stopped mid-write; a live writer's are left alone.
    const std::string folder = ParentPath(aPath);
    const std::string prefix = TempPrefixFor(aPath);
    for (const std::string& name : ListFolder(folder)) {
        const std::string path = folder + "/" + name;
        if (path.rfind(prefix, 0) != 0) continue;
        // strtol stops at the dash, so "1234-7" after the prefix gives 1234; text without a number
        // gives 0 and is skipped.
        const long pid = std::strtol(path.c_str() + prefix.size(), nullptr, 10);
        struct stat info{};
        if (pid <= 0 || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Signal 0 sends nothing and only tests whether the process exists. Just ESRCH proves it
        // gone; EPERM, for example, means it runs under another user.
        if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
        ::unlink(path.c_str());
    }
}

namespace {
// The errors of link() on a file system that has no hard links (MEMFS gives EMLINK).
bool IsWithoutHardLinks(int aErrno) {
    return aErrno == EPERM || aErrno == ENOSYS || aErrno == EOPNOTSUPP || aErrno == EMLINK;
}
}  // namespace

bool FileSystem::WriteNew(const std::string& aPath, std::span<const std::uint8_t> aData, mode_t aMode) {
    // A racing creator has a temporary of its own.
    const std::string temp = WriteTemp(aPath, aData, aMode);
    // link() creates the name and fails if it is taken, in one step, so of several creators only
    // one succeeds.
    const int linked = SysLink(temp.c_str(), aPath.c_str());
    // Saved at once because the unlink() below may change errno. It has a meaning only when linked
    // is not 0.
    const std::error_code error = LastError();
    if (linked != 0 && IsWithoutHardLinks(error.value())) {
        // A file system without hard links (the browser's): look, then rename (nothing else writes here).
        struct stat info{};
        // lstat() also sees a symbolic link without a target, which link() would treat as taken
        // too.
        if (::lstat(aPath.c_str(), &info) == 0) {
            ::unlink(temp.c_str());
            return false;
        }
        if (SysRename(temp.c_str(), aPath.c_str()) != 0) {
            const std::error_code renameError = LastError();
            ::unlink(temp.c_str());
            throw FileError("create", aPath, renameError);
        }
    } else {
        ::unlink(temp.c_str());
        // The temporary name is gone in either case; after a successful link the data lives on
        // under aPath.
        if (linked != 0) {
            if (error == std::errc::file_exists) return false;
            throw FileError("create", aPath, error);
        }
    }
    SyncFolderOf(aPath);
    TellWritten(aPath);
    return true;
}

bool FileSystem::Delete(const std::string& aPath) {
    if (::unlink(aPath.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    throw FileError("delete", aPath, LastError());
}

// Replaces an existing file at aTo and does not sync the folder; MoveNew does that itself when it
// falls back to this.
void FileSystem::Move(const std::string& aFrom, const std::string& aTo) {
    if (SysRename(aFrom.c_str(), aTo.c_str()) != 0) throw FileError("move to '" + aTo + "'", aFrom, LastError());
}

bool FileSystem::MoveNew(const std::string& aFrom, const std::string& aTo) {
    // A link fails where any entry exists, so nothing there is ever replaced.
    if (SysLink(aFrom.c_str(), aTo.c_str()) != 0) {
        if (errno == EEXIST) return false;
        // A file system without hard links: look, then rename (nothing else writes here).
        if (IsWithoutHardLinks(errno)) {
            struct stat info{};
            if (::lstat(aTo.c_str(), &info) == 0) return false;
            Move(aFrom, aTo);
            SyncFolderOf(aTo);
            return true;
        }
        throw FileError("move to '" + aTo + "'", aFrom, LastError());
    }
    // Until this succeeds the file has both names. If the old one cannot be removed, the new one
    // is taken away again and the file stays where it was.
    if (::unlink(aFrom.c_str()) != 0) {
        const std::error_code error = LastError();
        ::unlink(aTo.c_str());
        throw FileError("move to '" + aTo + "'", aFrom, error);
    }
    SyncFolderOf(aTo);
    return true;
}

std::vector<std::string> FileSystem::ListFolder(const std::string& aPath) const {
    std::vector<std::string> names;
    std::error_code error;
    // An error ends the listing without an exception, so a missing folder gives an empty list.
    for (std::filesystem::directory_iterator it(aPath, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// These forward to the system and leave errno as it set it, which the callers above read after a
// failure.
int FileSystem::SysOpen(const char* aPath, int aFlags, mode_t aMode) { return ::open(aPath, aFlags, aMode); }
ssize_t FileSystem::SysWrite(int aFd, const void* aData, std::size_t aSize) { return ::write(aFd, aData, aSize); }
int FileSystem::SysFsync(int aFd) { return ::fsync(aFd); }
int FileSystem::SysClose(int aFd) { return ::close(aFd); }
int FileSystem::SysRename(const char* aFrom, const char* aTo) { return ::rename(aFrom, aTo); }
int FileSystem::SysLink(const char* aFrom, const char* aTo) { return ::link(aFrom, aTo); }
int FileSystem::SysMkdir(const char* aPath, mode_t aMode) { return ::mkdir(aPath, aMode); }

// Trailing slashes are dropped first: "/a/b/" gives "/a", "/file" gives "/", and a bare name gives
// ".", which can be opened as a folder.
std::string ParentPath(const std::string& aPath) {
    std::string path = aPath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string XdgConfigHome() { return XdgFolder("XDG_CONFIG_HOME", "/.config"); }
std::string XdgDataHome() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

}  // namespace eng
