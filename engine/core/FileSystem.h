#pragma once
// Files of the persistent data folder: whole-file reads and crash-safe writes.
// Every write goes through a few system-call hooks so that a test can make any
// of them fail (or stop the process) at any byte.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace eng {

// A failed file operation: what was done, on which path, and the system's reason.
class FileError : public std::runtime_error {
public:
    FileError(std::string aOperation, std::string aPath, std::error_code aCode);
    const std::string& Operation() const { return mOperation; }
    const std::string& Path() const { return mPath; }
    std::error_code Code() const { return mCode; }
    bool IsNotFound() const;
    // A folder, a FIFO, a socket or a device where a file was to be read.
    bool IsNotARegularFile() const;

private:
    std::string mOperation;
    std::string mPath;
    std::error_code mCode;
};

// The reason given when a path names something other than a regular file.
std::error_code NotARegularFile();

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Told the path after every completed WriteAtomic, and every WriteNew that
    // wrote: a backend whose files live in memory (the browser's) persists them then.
    using WrittenListener = std::function<void(const std::string& aPath)>;

    // The real file system; its only state is the written listener.
    static FileSystem& Native();

    // Replaces the listener (empty: none); it must not throw. Set it before writes
    // begin, never while one runs.
    void SetWrittenListener(WrittenListener aListener) { mWrittenListener = std::move(aListener); }

    bool Exists(const std::string& aPath) const;
    bool IsDirectory(const std::string& aPath) const;
    // Creates the folder and any missing parents; an existing folder is fine.
    void CreateDirectories(const std::string& aPath, mode_t aMode = 0777);
    // Throws FileError, also when the file is larger than aMaxBytes or is not a
    // regular file (a folder, a FIFO, a device: refused at once, never waited on).
    std::vector<std::uint8_t> ReadAll(const std::string& aPath, std::size_t aMaxBytes = 64u << 20);
    // Replaces the file as a whole: a temporary file beside it is written, flushed
    // and synced, renamed over the old one, and the folder is synced. On failure
    // the old file (or its absence) is left as it was and the temporary removed.
    void WriteAtomic(const std::string& aPath, std::span<const std::uint8_t> aData, mode_t aMode = 0666);
    // Like WriteAtomic, but only when no file is there yet: false, and nothing
    // written, when one exists. Two racing creators never overwrite each other.
    bool WriteNew(const std::string& aPath, std::span<const std::uint8_t> aData, mode_t aMode = 0666);
    // False when there was nothing to delete.
    bool Delete(const std::string& aPath);
    void Move(const std::string& aFrom, const std::string& aTo);
    // Moves a file only where nothing is yet: false, and nothing moved, when aTo exists.
    bool MoveNew(const std::string& aFrom, const std::string& aTo);
    // The names in a folder, sorted; empty when it cannot be read.
    [[nodiscard]] std::vector<std::string> ListFolder(const std::string& aPath) const;

    // Every temporary of a write to aPath is named this followed by a part of its own.
    static std::string TempPrefixFor(const std::string& aPath) { return aPath + ".tmp-"; }

protected:
    // The system calls behind every write; each returns -1 with errno set on failure.
    virtual int SysOpen(const char* aPath, int aFlags, mode_t aMode);
    virtual ssize_t SysWrite(int aFd, const void* aData, std::size_t aSize);
    virtual int SysFsync(int aFd);
    virtual int SysClose(int aFd);
    virtual int SysRename(const char* aFrom, const char* aTo);
    virtual int SysLink(const char* aFrom, const char* aTo);
    virtual int SysMkdir(const char* aPath, mode_t aMode);

private:
    // Writes a temporary beside aPath under a name no one else holds; returns that name.
    std::string WriteTemp(const std::string& aPath, std::span<const std::uint8_t> aData, mode_t aMode);
    void SyncFolderOf(const std::string& aPath);
    void RemoveStaleTemporaries(const std::string& aPath);
    void TellWritten(const std::string& aPath) const;

    WrittenListener mWrittenListener;
};

// Parent folder of a path ("a/b/c" -> "a/b", "c" -> ".", "/c" -> "/").
std::string ParentPath(const std::string& aPath);

// The XDG base folders: the variable when it holds an absolute path, else
// $HOME/.config or $HOME/.local/share. Empty when no home can be found.
std::string XdgConfigHome();
std::string XdgDataHome();

}  // namespace eng
