/*
 * Exercises the path helpers and the handle that keeps one save file on disk. A save puts the
 * layout version in front of what the save callback writes and wraps both in a container,
 * encrypted if the handle says so. A load unwraps the file and gives the stored version and the
 * rest to the load callback. The tests use real files in temporary folders and change the
 * callbacks' behaviour through flags. A save that fails must leave the earlier file as it was.
 */
#include "game/save/StorageFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "game/save/BinaryStream.h"
#include "game/save/SaveErrors.h"
#include "game/save/SecureFile.h"
#include "game/save/StoragePath.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/FaultyFileSystem.h"

using namespace game;
using testing_support::Hex;
using testing_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A handle whose payload is one string; records what the load callback saw.
struct Harness {
    std::string payload = "payload";
    std::string loaded;
    std::int32_t loadedVersion = -1;
    int loads = 0;
    bool failSave = false;
    bool failLoad = false;

    // The returned callback points back to this Harness, so the Harness must outlive each
    // StorageFile made with it. The tests declare it before the files, which makes it the later
    // one to be destroyed.
    StorageFile::LoadMethod Loader() {
        return [this](StorageFile&, BinaryReader& aReader, std::int32_t aVersion) {
            // Counted before the possible throw, so a load that fails still shows that the
            // callback was reached.
            ++loads;
            loadedVersion = aVersion;
            if (failLoad) throw FormatError("bad payload");
            loaded = aReader.ReadString();
        };
    }
    StorageFile::SaveMethod Saver() {
        return [this](StorageFile&, BinaryWriter& aWriter) {
            aWriter.WriteString(payload);
            // Throwing after the write means that the writer already holds bytes when the save
            // fails, and none of them may reach the file.
            if (failSave) throw FormatError("cannot write payload");
        };
    }
    StorageFile Make(const std::string& aDataDir, const std::string& aSubPath = "Save",
                     StorageFile::SaveMethod aReset = {}) {
        return StorageFile(aDataDir, aSubPath, "GameData.foo", 0, Loader(), Saver(), std::move(aReset));
    }
};

std::string MessageOf(const std::function<void()>& aCall) {
    try {
        aCall();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

// Reads a stored file and removes the container, so tests can check the layout version and the
// payload separately from the wrapping.
Bytes Content(const std::string& aFile, const std::string& aKey = "") {
    return SecureFile::ReadSecureFile(aKey, eng::FileSystem::Native().ReadAll(aFile));
}

}  // namespace

// Sanitize drops leading slashes, merges doubled ones and ends with a single one, so "/Save//"
// becomes "Save/". The leading slash matters because Combine lets an absolute second part replace
// the first. GetDirectoryName cuts at the last slash, so "/data/Save/" loses only that slash,
// while "/data/Save" loses the folder name.
TEST(StoragePath, SanitizeCombineAndDirectoryName) {
    EXPECT_EQ(PathExt::Sanitize("Save"), "Save/");
    EXPECT_EQ(PathExt::Sanitize("/Save//"), "Save/");
    EXPECT_EQ(PathExt::Sanitize("a//b/"), "a/b/");
    EXPECT_EQ(PathExt::Sanitize(""), "/");
    EXPECT_EQ(Path::Combine("/data", "Save/"), "/data/Save/");
    EXPECT_EQ(Path::Combine("/data/", "x"), "/data/x");
    EXPECT_EQ(Path::Combine("/data", "/abs"), "/abs");
    EXPECT_EQ(Path::Combine("", "x"), "x");
    EXPECT_EQ(Path::GetDirectoryName("/data/Save/"), "/data/Save");
    EXPECT_EQ(Path::GetDirectoryName("/data/Save"), "/data");
    EXPECT_TRUE(PathExt::ContainsInvalidFileNameChars("a/b"));
    // The explicit length of 3 keeps the zero byte in the string; without it the string would end
    // after the first letter.
    EXPECT_TRUE(PathExt::ContainsInvalidPathChars(std::string("a\0b", 3)));
    EXPECT_FALSE(PathExt::ContainsInvalidPathChars("a/b"));
}

// The default data folder follows XDG_DATA_HOME, then HOME, and never lands at the root.
TEST(StoragePath, TheDefaultDataFolderComesFromTheEnvironment) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    };
    const std::string cwd = std::filesystem::current_path().string();
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/skyhunt"},
        {nullptr, "/home/u", "/home/u/.local/share/skyhunt"},
        {"relative/data", "/home/u", "/home/u/.local/share/skyhunt"},  // relative values are ignored
        {nullptr, nullptr, cwd + "/skyhunt-data"},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because changing the environment may invalidate the pointers from
    // getenv. Afterwards the pointers serve only to tell whether each variable was set.
    const std::string xdgBefore = savedXdg ? savedXdg : "", homeBefore = savedHome ? savedHome : "";
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        if (!c.home && !eng::XdgDataHome().empty()) continue;  // the account database still names a home
        EXPECT_EQ(DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // A variable that was unset is unset again, not left as an empty string, because later tests
    // in this process see the same environment.
    savedXdg ? setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", homeBefore.c_str(), 1) : unsetenv("HOME");
}

TEST(StorageFile, ConstructionChecksItsArgumentsInOrderAndTouchesNothing) {
    TempDir dir;
    Harness h;
    struct Case {
        std::string subPath, fileName;
        std::int32_t version;
        bool load, save;
        std::string message, param;
    };
    // Each row is wrong from one argument onwards, so the reported parameter reveals the order of
    // the checks. The first row has a bad sub path, no file name, version -1 and no callbacks, yet
    // only aSubPath is named.
    const Case cases[] = {
        {std::string("S\0", 2), "", -1, false, false, "Argument contains illegal characters.", "aSubPath"},
        {"Save", "", -1, false, false, "Argument cannot be null or empty.", "aFileName"},
        {"Save", "a/b", -1, false, false, "Argument contains illegal characters.", "aFileName"},
        {"Save", "f", -1, false, false, "Argument must be greater than or equal to 0. (value -1)",
         "aDataLayoutVersion"},
        {"Save", "f", 0, false, false, "Value cannot be null.", "aLoadMethod"},
        {"Save", "f", 0, true, false, "Value cannot be null.", "aSaveMethod"},
    };
    for (const Case& c : cases) {
        try {
            // In these conditional expressions nullptr becomes an empty std::function, which is
            // the state the constructor must detect.
            StorageFile file(dir.Path(), c.subPath, c.fileName, c.version, c.load ? h.Loader() : nullptr,
                             c.save ? h.Saver() : nullptr);
            ADD_FAILURE() << c.param << ": no failure";
        } catch (const ArgumentError& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    StorageFile file = h.Make(dir.Path());
    EXPECT_FALSE(eng::FileSystem::Native().Exists(dir / "Save"));  // the folder comes with the first save
    EXPECT_EQ(file.FullPathDir(), dir / "Save");
    EXPECT_EQ(file.FullPathFile(), dir / "Save/GameData.foo");
    // Encryption is on from the start, so tests that save without a passkey turn it off first.
    EXPECT_TRUE(file.Encrypted());
    EXPECT_TRUE(file.CloudStored());
}

TEST(StorageFile, SavesAndLoadsThroughTheCallbacks) {
    TempDir dir;
    Harness h;
    StorageFile file = h.Make(dir.Path(), "/Save//");
    file.SetEncrypted(false);
    // The container adds four bytes and the layout version takes four. The payload takes eight:
    // one length byte and seven letters.
    EXPECT_EQ(file.Save(), 4u + 4u + 8u);
    EXPECT_EQ(Hex(Content(file.FullPathFile())), "00 00 00 00 07 70 61 79 6C 6F 61 64");

    Harness other;
    StorageFile same = other.Make(dir.Path(), "Save");
    EXPECT_EQ(same.FullPathFile(), file.FullPathFile());
    // This handle still has encryption switched on and was given no key, yet the load works
    // because the file says whether it is encrypted.
    same.Load();
    EXPECT_EQ(other.loaded, "payload");
    EXPECT_EQ(other.loadedVersion, 0);

    // An empty sub path is the data folder itself.
    StorageFile top = h.Make(dir.Path(), "");
    EXPECT_EQ(top.FullPathFile(), dir / "GameData.foo");
}

TEST(StorageFile, TheStoredLayoutVersionIsPassedOnAndKept) {
    TempDir dir;
    Harness h;
    StorageFile file = h.Make(dir.Path());
    file.SetEncrypted(false);
    // No save has run yet, so the folder does not exist and is made by hand.
    eng::FileSystem::Native().CreateDirectories(file.FullPathDir());
    BinaryWriter content;
    content.WriteInt32(3);
    content.WriteString("v3");
    // The handle was made with version 0. Building the file directly is what gives it a different
    // version, 3.
    eng::FileSystem::Native().WriteAtomic(file.FullPathFile(), SecureFile::WriteSecureFile(false, "", content.Data()));
    file.Load();
    EXPECT_EQ(h.loadedVersion, 3);
    EXPECT_EQ(file.DataLayoutVersion(), 3);
    file.Save();
    // The first byte is the low byte of the version. Loading and saving again must not turn the 3
    // back into the 0 given at construction.
    EXPECT_EQ(Content(file.FullPathFile())[0], 3);
}

TEST(StorageFile, FailuresLeaveThePreviousFileAndSayWhatFailed) {
    TempDir dir;
    Harness h;
    StorageFile file = h.Make(dir.Path());
    file.SetPasskey("key");

    EXPECT_EQ(MessageOf([&] { file.Load(); }), "File not found (" + file.FullPathFile() + ").");
    EXPECT_EQ(h.loads, 0);

    file.Save();
    // This copy of the good file is compared after both kinds of failed save.
    const Bytes before = eng::FileSystem::Native().ReadAll(file.FullPathFile());

    h.failSave = true;
    // With a different payload, a failed save that still reached the disk would show up in the
    // comparison.
    h.payload = "changed";
    try {
        file.Save();
        FAIL();
    } catch (const SerializationException& e) {
        EXPECT_STREQ(e.what(), "Error in OnSave(StorageFile, BinaryWriter) delegate.");
        EXPECT_NE(e.Inner(), nullptr);
    }
    h.failSave = false;
    file.SetPasskey("");  // encryption without a key fails before the file is opened
    EXPECT_THROW(file.Save(), ArgumentError);
    EXPECT_EQ(eng::FileSystem::Native().ReadAll(file.FullPathFile()), before);

    // With the right key back the container opens, so the next error can only come from the load
    // callback.
    file.SetPasskey("key");
    h.failLoad = true;
    EXPECT_EQ(MessageOf([&] { file.Load(); }), "Error in OnLoad(StorageFile, BinaryReader, int) delegate.");
    h.failLoad = false;

    // Container failures pass through unwrapped.
    Bytes tampered = before;
    tampered[40] ^= 1;
    eng::FileSystem::Native().WriteAtomic(file.FullPathFile(), tampered);
    EXPECT_THROW(file.Load(), TamperedError);
    file.SetPasskey("another key");
    // The untouched bytes are put back first, so the key is the only thing wrong.
    eng::FileSystem::Native().WriteAtomic(file.FullPathFile(), before);
    try {
        file.Load();
        FAIL() << "loaded with a wrong key";
    } catch (const BadDecryptError&) {
    } catch (const TamperedError&) {  // the rare wrong key whose padding happens to be valid
    }
}

// The flag on the handle governs saving, while a load goes by the file. The first load meets a
// plain file with the flag on; the second runs with the flag off.
TEST(StorageFile, TheEncryptedFlagComesFromTheFile) {
    TempDir dir;
    Harness h;
    StorageFile file = h.Make(dir.Path());
    file.SetPasskey("key");
    file.SetEncrypted(false);
    file.Save();
    file.SetEncrypted(true);
    file.Load();
    EXPECT_EQ(h.loaded, "payload");
    file.Save();
    file.SetEncrypted(false);
    // Cleared so that the next check cannot pass on text left from the first load.
    h.loaded.clear();
    file.Load();
    EXPECT_EQ(h.loaded, "payload");
    EXPECT_EQ(eng::FileSystem::Native().ReadAll(file.FullPathFile())[2], 1);
}

TEST(StorageFile, ResetMoveDeleteAndDispose) {
    TempDir dir;
    Harness h;
    StorageFile noReset = h.Make(dir.Path());
    noReset.SetEncrypted(false);
    noReset.Save();
    try {
        noReset.Reset();
        FAIL();
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "No reset method was given at construction of StorageFile object.");
        EXPECT_EQ(e.ParamName(), "aResetMethod");
    }
    // Without a reset callback, Reset must fail before it loads anything.
    EXPECT_EQ(h.loads, 0);

    StorageFile file = h.Make(dir.Path(), "Save", [](StorageFile&, BinaryWriter& aWriter) { aWriter.WriteString("fresh"); });
    file.SetEncrypted(false);
    file.Reset();
    // Reset stores what its callback writes and then loads it, so the load callback has already
    // seen the new text.
    EXPECT_EQ(h.loaded, "fresh");

    // Move does not create the target folder. When it fails, the handle must keep its old path, or
    // it would point to a file that is not there.
    EXPECT_THROW(file.Move("Missing/Folder", "x.foo"), eng::FileError);
    EXPECT_EQ(file.FullPathFile(), dir / "Save/GameData.foo");
    eng::FileSystem::Native().CreateDirectories(dir / "Other");
    file.Move("Other", "Moved.foo");
    EXPECT_EQ(file.FullPathFile(), dir / "Other/Moved.foo");
    EXPECT_EQ(file.FullPathDir(), dir / "Other");
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(eng::FileSystem::Native().Exists(dir / "Save/GameData.foo"));
    EXPECT_THROW(file.Move("Other", ""), ArgumentError);

    file.Delete();
    EXPECT_FALSE(file.Exists());
    file.Delete();  // nothing there: no failure
    file.Move("Save", "Again.foo");  // no file to move: only the place changes
    EXPECT_EQ(file.FullPathFile(), dir / "Save/Again.foo");

    file.Dispose();
    // A second call must do nothing. After disposal, Save and Load throw.
    file.Dispose();
    EXPECT_THROW(file.Save(), std::logic_error);
    EXPECT_THROW(file.Load(), std::logic_error);
}
