/*
 * Checks file operations on real temporary folders, chiefly that a write either completes or
 * leaves what was there before. FaultyFileSystem makes a chosen step of a write fail, or stops the
 * process in the middle of it, while results are read back through the native file system. The
 * other tests cover moves and writes that refuse to replace, folder handling, which files may be
 * read, the XDG folders taken from the environment, and the listener told of finished writes.
 */
#include "engine/core/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/FaultyFileSystem.h"

using eng::FileError;
using eng::FileSystem;
using testing_support::Bytes;
using testing_support::FaultyFileSystem;
using testing_support::TempDir;

namespace {

// Reads through the native file system even when the write under test went through a faulty one,
// so an injected fault cannot disturb the check. A missing file throws FileError.
std::string ReadText(const std::string& aPath) {
    const auto data = FileSystem::Native().ReadAll(aPath);
    return {data.begin(), data.end()};
}

// True when a write to aPath left a temporary of its own beside it.
bool HasTemporary(const std::string& aPath) {
    // ListFolder gives bare names while TempPrefixFor gives a full path, so the folder is put back
    // in front before the two are compared.
    const std::string prefix = eng::ParentPath(aPath) + "/";
    for (const std::string& name : FileSystem::Native().ListFolder(eng::ParentPath(aPath)))
        if ((prefix + name).rfind(FileSystem::TempPrefixFor(aPath), 0) == 0) return true;
    return false;
}

}  // namespace

TEST(FileSystem, WriteAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    FileSystem& fs = FileSystem::Native();
    const std::string path = dir / "save.bin";
    // The first content is longer than the second, so a write over the old bytes without
    // shortening the file would leave a tail after "short".
    fs.WriteAtomic(path, Bytes("a longer first content"));
    fs.WriteAtomic(path, Bytes("short"), 0600);
    EXPECT_EQ(ReadText(path), "short");
    EXPECT_FALSE(HasTemporary(path));
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Empty content is a valid write: it leaves an empty file and does not remove the file.
    fs.WriteAtomic(path, {});
    EXPECT_EQ(ReadText(path), "");
}

TEST(FileSystem, AWriteFailingAtAnyByteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir / "save.bin";
    const std::string oldText = "old content that must survive";
    const std::string newText = "the new content, somewhat longer than the old one";
    FileSystem::Native().WriteAtomic(path, Bytes(oldText));
    // The new text has 49 bytes, so limits 0 to 48 fail and 49 lets the write through. That pass
    // must come last, because it replaces the old text the others compare with.
    for (long failAt = 0; failAt <= static_cast<long>(newText.size()); ++failAt) {
        FaultyFileSystem fs;
        fs.failAtByte = failAt;
        if (failAt < static_cast<long>(newText.size())) {
            try {
                fs.WriteAtomic(path, Bytes(newText));
                // FAIL records the failure and returns from the test; it does not throw, so the
                // catch below does not swallow it.
                FAIL() << "no failure at byte " << failAt;
            } catch (const FileError& e) {
                EXPECT_EQ(e.Code(), std::errc::no_space_on_device);
                EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos);
            }
            ASSERT_EQ(ReadText(path), oldText) << "byte " << failAt;
            EXPECT_FALSE(HasTemporary(path));
        } else {
            fs.WriteAtomic(path, Bytes(newText));  // the limit is the whole file: it fits
            EXPECT_EQ(ReadText(path), newText);
        }
    }
}

TEST(FileSystem, FailingSyncOrRenameLeavesTheOldFileAndAMissingFileMissing) {
    TempDir dir;
    const std::string path = dir / "save.bin";
    const std::string missing = dir / "never.bin";
    FileSystem::Native().WriteAtomic(path, Bytes("old"));
    // One fault per round: a failing sync, a failing rename, then an open refused as on a
    // read-only file system. An errno of 0 leaves opening alone.
    for (int fault = 0; fault < 3; ++fault) {
        FaultyFileSystem fs;
        fs.failFsync = fault == 0;
        fs.failRename = fault == 1;
        fs.failOpenErrno = fault == 2 ? EROFS : 0;
        EXPECT_THROW(fs.WriteAtomic(path, Bytes("new")), FileError);
        // With no earlier file to keep, a failed write must not leave an empty or partial one
        // under the final name.
        EXPECT_THROW(fs.WriteAtomic(missing, Bytes("new")), FileError);
        EXPECT_EQ(ReadText(path), "old");
        EXPECT_FALSE(fs.Exists(missing));
        EXPECT_FALSE(HasTemporary(path));
    }
}

TEST(FileSystem, AProcessStoppedMidWriteLeavesTheOldFileAndTheNextWriteSucceeds) {
    TempDir dir;
    const std::string path = dir / "save.bin";
    const std::string oldText(300, 'o');
    const std::string newText(700, 'n');
    FileSystem::Native().WriteAtomic(path, Bytes(oldText));
    // The stops cover nothing written, one byte, one byte less than the old length, a point past
    // it, and one byte less than the new length.
    for (long stopAt : {0L, 1L, 299L, 512L, 699L}) {
        // The write runs in a child process because stopProcess ends the process itself, with no
        // chance to clean up after the write.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultyFileSystem fs;
            fs.failAtByte = stopAt;
            fs.stopProcess = true;
            fs.WriteAtomic(path, Bytes(newText));
            // Exit code 1 tells the parent that the write returned, where a stop as intended gives
            // 0. Leaving the block instead would let the child run on through the rest of the
            // tests as a second copy.
            _exit(1);  // not reached: the write stops the process
        }
        int status = 0;
        // The parent waits for the child to end before it reads the file; otherwise it could look
        // while the write is still going on.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stopped at " << stopAt;
        EXPECT_EQ(ReadText(path), oldText) << "stopped at " << stopAt;
    }
    EXPECT_TRUE(HasTemporary(path));  // the interrupted one
    // The next complete write also clears the temporaries that stopped processes left for this
    // path, though they come from other process ids.
    FileSystem::Native().WriteAtomic(path, Bytes(newText));
    EXPECT_EQ(ReadText(path), newText);
    EXPECT_FALSE(HasTemporary(path));
}

TEST(FileSystem, LeftoversAtTemporaryNamesNeverBlockAWrite) {
    TempDir dir;
    FileSystem& fs = FileSystem::Native();
    const std::string path = dir / "save.bin";
    // A folder, with something in it, at the names a write could pick.
    for (const std::string& name : {path + ".tmp", FileSystem::TempPrefixFor(path) + std::to_string(::getpid()) + "-0"}) {
        // The inner folder keeps these names occupied: neither unlink nor rmdir removes a folder
        // that is not empty, so the write has to get by without them.
        fs.CreateDirectories(name + "/inside");
    }
    for (int i = 0; i < 3; ++i) {
        fs.WriteAtomic(path, testing_support::Bytes("content " + std::to_string(i)));
        EXPECT_EQ(ReadText(path), "content " + std::to_string(i));
    }
    EXPECT_EQ(fs.ListFolder(dir.Path()).size(), 3u);  // the two folders and the file
}

TEST(FileSystem, MoveNewNeverReplacesWhatIsThere) {
    TempDir dir;
    FileSystem& fs = FileSystem::Native();
    fs.WriteAtomic(dir / "a", testing_support::Bytes("a"));
    fs.WriteAtomic(dir / "b", testing_support::Bytes("b"));
    fs.CreateDirectories(dir / "folder");
    // A taken target is reported by false, not by an exception, and the source stays; the move of
    // "a" to "c" below depends on that.
    EXPECT_FALSE(fs.MoveNew(dir / "a", dir / "b"));
    EXPECT_FALSE(fs.MoveNew(dir / "a", dir / "folder"));
    EXPECT_TRUE(fs.MoveNew(dir / "a", dir / "c"));
    EXPECT_EQ(ReadText(dir / "b"), "b");
    EXPECT_EQ(ReadText(dir / "c"), "a");
    EXPECT_FALSE(fs.Exists(dir / "a"));
    // The vectors are compared in order, so this also expects ListFolder to return sorted names.
    EXPECT_EQ(fs.ListFolder(dir.Path()), (std::vector<std::string>{"b", "c", "folder"}));

    // Where the file system has no hard links, the same holds.
    FaultyFileSystem noLinks;
    // EPERM is what link() reports on a file system without hard links. MoveNew then needs another
    // way to move the file and must still refuse a taken name.
    noLinks.failLinkErrno = EPERM;
    EXPECT_FALSE(noLinks.MoveNew(dir / "c", dir / "b"));
    EXPECT_TRUE(noLinks.MoveNew(dir / "c", dir / "d"));
    EXPECT_EQ(ReadText(dir / "d"), "a");
    EXPECT_EQ(ReadText(dir / "b"), "b");
}

TEST(FileSystem, WriteNewNeverReplacesAnExistingFile) {
    TempDir dir;
    FileSystem& fs = FileSystem::Native();
    const std::string path = dir / "key";
    EXPECT_TRUE(fs.WriteNew(path, Bytes("first"), 0600));
    // An existing file makes WriteNew return false and keeps its first content.
    EXPECT_FALSE(fs.WriteNew(path, Bytes("second"), 0600));
    EXPECT_EQ(ReadText(path), "first");
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_nlink, 1u);  // the temporary link is gone

    // Where the file system has no hard links (the browser's MEMFS says EMLINK), the same holds.
    FaultyFileSystem noLinks;
    noLinks.failLinkErrno = EMLINK;
    EXPECT_FALSE(noLinks.WriteNew(path, Bytes("third"), 0600));
    EXPECT_TRUE(noLinks.WriteNew(dir / "other", Bytes("fourth"), 0600));
    EXPECT_EQ(ReadText(path), "first");
    EXPECT_EQ(ReadText(dir / "other"), "fourth");
    EXPECT_EQ(fs.ListFolder(dir.Path()), (std::vector<std::string>{"key", "other"}));  // no temporaries left
}

TEST(FileSystem, FoldersReadsDeletesAndMoves) {
    TempDir dir;
    FileSystem& fs = FileSystem::Native();
    // Doubled and trailing slashes are accepted, and missing parents are made along the way.
    fs.CreateDirectories(dir / "a//b/c/");
    EXPECT_TRUE(fs.IsDirectory(dir / "a/b/c"));
    fs.CreateDirectories(dir / "a/b");  // existing: fine

    fs.WriteAtomic(dir / "a/file", Bytes("x"));
    try {
        fs.CreateDirectories(dir / "a/file/sub");
        FAIL() << "a file stands where a folder should be";
    } catch (const FileError& e) {
        // The error names the part of the path that is in the way, not the longer path that was
        // asked for.
        EXPECT_EQ(e.Path(), dir / "a/file");
        EXPECT_EQ(e.Code(), std::errc::not_a_directory);
    }

    try {
        fs.ReadAll(dir / "absent");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_TRUE(e.IsNotFound());
    }
    fs.WriteAtomic(dir / "big", std::vector<std::uint8_t>(5000, 7));
    EXPECT_EQ(fs.ReadAll(dir / "big").size(), 5000u);
    // The second argument is a size limit. A file of 5000 bytes against 4999 throws, so the caller
    // never gets a shortened content.
    EXPECT_THROW(fs.ReadAll(dir / "big", 4999), FileError);
    EXPECT_THROW(fs.ReadAll(dir / "a"), FileError);

    fs.Move(dir / "big", dir / "a/b/moved");
    EXPECT_FALSE(fs.Exists(dir / "big"));
    EXPECT_THROW(fs.Move(dir / "big", dir / "a/again"), FileError);
    EXPECT_TRUE(fs.Delete(dir / "a/b/moved"));
    // Deleting what is no longer there returns false and does not throw, unlike Move with a
    // missing source.
    EXPECT_FALSE(fs.Delete(dir / "a/b/moved"));
}

// A FIFO without a writer would block the read for ever; a device may never end.
TEST(FileSystem, OnlyRegularFilesAreReadAndOthersAreRefusedAtOnce) {
    TempDir dir;
    FileSystem& fs = FileSystem::Native();
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs.CreateDirectories(dir / "folder");
    // The braced list needs one common type, hence the explicit std::string around the literal.
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir / "folder"}) {
        try {
            fs.ReadAll(path);
            // ADD_FAILURE does not leave the test, so the remaining paths are still tried.
            ADD_FAILURE() << path << " was read";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.IsNotARegularFile()) << e.what();
            // A caller must be able to tell a file of the wrong kind from a missing one, so the
            // two answers exclude each other here.
            EXPECT_FALSE(e.IsNotFound()) << e.what();
        }
    }
    try {
        fs.ReadAll(fifo);
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read '" + fifo + "': not a regular file");
    }
}

TEST(FileSystem, ParentPathAndXdgFolders) {
    EXPECT_EQ(eng::ParentPath("a/b/c"), "a/b");
    // A trailing slash does not count as an empty last part. A bare name has "." as its parent,
    // and a name directly under the root keeps "/".
    EXPECT_EQ(eng::ParentPath("a/b/"), "a");
    EXPECT_EQ(eng::ParentPath("c"), ".");
    EXPECT_EQ(eng::ParentPath("/c"), "/");

    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the pointers; later they serve only as
    // tests for null.
    const std::string savedConfig = oldConfig ? oldConfig : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/custom/config", 1);
    EXPECT_EQ(eng::XdgConfigHome(), "/custom/config");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);  // ignored, as the XDG rules say
    EXPECT_EQ(eng::XdgConfigHome(), "/home/player/.config");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(eng::XdgConfigHome(), "/home/player/.config");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string savedData = oldData ? oldData : "";
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(eng::XdgDataHome(), "/home/player/.local/share");
    // The two XDG variables are unset at this point, so they need restoring only if they had a
    // value. HOME was overwritten, so it must be unset when it had none.
    if (oldData) setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

TEST(FileSystem, TheWrittenListenerHearsEveryCompletedWriteAndNoFailedOne) {
    TempDir dir;
    FaultyFileSystem fs;
    std::vector<std::string> heard;
    // The listener records the paths it is given; the check below expects the final names in the
    // order of writing, with no temporary name among them.
    fs.SetWrittenListener([&](const std::string& aPath) { heard.push_back(aPath); });
    const std::string path = dir / "data.bin";

    fs.WriteAtomic(path, Bytes("one"));
    EXPECT_TRUE(fs.WriteNew(dir / "new.bin", Bytes("two")));
    EXPECT_FALSE(fs.WriteNew(dir / "new.bin", Bytes("not written")));  // already there: nothing written
    EXPECT_EQ(heard, (std::vector<std::string>{path, dir / "new.bin"}));

    heard.clear();
    fs.failRename = true;
    EXPECT_THROW(fs.WriteAtomic(path, Bytes("three")), FileError);
    // Each fault is switched off before the next one is set, so every failure below has a single
    // cause.
    fs.failRename = false;
    fs.failFsync = true;
    EXPECT_THROW(fs.WriteAtomic(path, Bytes("four")), FileError);
    EXPECT_THROW(fs.WriteNew(dir / "other.bin", Bytes("five")), FileError);
    fs.failFsync = false;
    // "six" has three bytes, so the write breaks off before its last one.
    fs.failAtByte = 2;
    EXPECT_THROW(fs.WriteAtomic(path, Bytes("six")), FileError);
    EXPECT_TRUE(heard.empty());

    // -1 means no byte limit; 0 would fail at the first byte.
    fs.failAtByte = -1;
    fs.SetWrittenListener({});
    fs.WriteAtomic(path, Bytes("seven"));  // no listener: nothing to call
    EXPECT_TRUE(heard.empty());
}
