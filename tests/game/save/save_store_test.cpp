#include "game/save/SaveStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/save/SecureFile.h"
#include "tests/support/FaultyFileSystem.h"

using namespace game;
using testing_support::FaultyFileSystem;
using testing_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Distinctive enough that finding it in a log line or event can't be a coincidence, which the
// check in TearDown relies on.
constexpr const char* PASS_KEY = "Zq-unique-pass-key-7731";

// Gives each test an empty folder and collects log lines and listener events. Its TearDown also
// searches all that is still collected for the pass key, so every test here doubles as a check
// that the key is not logged; lines a test has cleared are not searched.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        // Lines are stored as "level: text", for example "info: Save completed!", and the tests
        // match on that form.
        mLogToken = eng::Log::Subscribe([this](const eng::LogMessage& aMessage) {
            logs.push_back(std::string(eng::LogLevelName(aMessage.level)) + ": " + std::string(aMessage.text));
        });
    }
    void TearDown() override {
        // The subscription captures this, so it must end before the fixture is destroyed.
        eng::Log::Unsubscribe(mLogToken);
        eng::Log::SetStderrEnabled(true);
        for (const std::string& line : logs) EXPECT_EQ(line.find(PASS_KEY), std::string::npos) << line;
        for (const std::string& line : events) EXPECT_EQ(line.find(PASS_KEY), std::string::npos) << line;
    }

    SaveSettings Settings(bool aEncrypted = true) {
        SaveSettings settings;
        settings.dataDir = dir.Path();
        settings.useEncryption = aEncrypted;
        settings.passKey = PASS_KEY;
        return settings;
    }
    // A listener that records every call as a line.
    SaveListener Recorder() {
        SaveListener listener;
        listener.onLoad = [this](UserSave&) { events.push_back("onLoad"); };
        listener.onSave = [this](UserSave&) { events.push_back("onSave"); };
        listener.onReset = [this](UserSave&) { events.push_back("onReset"); };
        listener.onTrace = [this](std::string_view aOp, const std::string& aPath, std::size_t aBytes) {
            events.push_back("trace " + std::string(aOp) + " " + std::to_string(aBytes));
            // Holds for stores that write into dir. A test using another folder has to replace
            // onTrace, as the first one does.
            EXPECT_EQ(aPath, dir / "Save/GameData.foo");
        };
        return listener;
    }
    // Matches a whole line; LoggedContaining() is for messages that end in a path or a system
    // error.
    bool Logged(const std::string& aLine) const {
        for (const std::string& line : logs)
            if (line == aLine) return true;
        return false;
    }
    bool LoggedContaining(const std::string& aPart) const {
        for (const std::string& line : logs)
            if (line.find(aPart) != std::string::npos) return true;
        return false;
    }
    std::string SaveFile() const { return dir / "Save/GameData.foo"; }
    // The copies kept beside the save under aTag, oldest first.
    std::vector<std::string> Kept(const std::string& aTag = "unreadable") const {
        std::vector<std::string> kept;
        // rfind with position 0 is a test for a prefix. The dash is part of it, so
        // "GameData.foo.unreadable-" followed by a suffix matches, while a plain
        // "GameData.foo.unreadable" does not.
        for (const std::string& name : eng::FileSystem::Native().ListFolder(dir / "Save"))
            if (name.rfind("GameData.foo." + aTag + "-", 0) == 0) kept.push_back(dir / ("Save/" + name));
        return kept;
    }
    Bytes FileBytes() const { return eng::FileSystem::Native().ReadAll(SaveFile()); }

    TempDir dir;
    std::vector<std::string> logs;
    std::vector<std::string> events;

private:
    std::uint64_t mLogToken = 0;
};

}  // namespace

TEST_F(SaveStoreTest, FirstLaunchWritesADefaultSaveThenAnnouncesTheLoad) {
    for (const bool encrypted : {true, false}) {
        // A new folder for each round; otherwise the second round would find the first one's file
        // and load it.
        TempDir fresh;
        SaveSettings settings = Settings(encrypted);
        settings.dataDir = fresh.Path();
        events.clear();
        SaveListener listener = Recorder();
        listener.onTrace = [this](std::string_view aOp, const std::string&, std::size_t aBytes) {
            events.push_back("trace " + std::string(aOp) + " " + std::to_string(aBytes));
        };
        SaveStore store(settings, listener);
        EXPECT_EQ(store.Load(), SaveStore::ELoadResult::Fresh);
        // Both sizes come from 1203 bytes of content. Plain adds a 4-byte header: 1207. Encrypted
        // adds 68 bytes before the cipher text and pads the content to 76 blocks of 16: 68 + 1216
        // = 1284.
        const std::string size = encrypted ? "1284" : "1207";
        // onSave comes before the write, so what a listener changes in the record can still reach
        // the file. onLoad comes last, when the file already exists.
        EXPECT_EQ(events, (std::vector<std::string>{"trace fresh 0", "onSave", "trace write " + size, "onLoad"}));
        EXPECT_EQ(eng::FileSystem::Native().ReadAll(fresh / "Save/GameData.foo").size(), std::stoul(size));
        EXPECT_EQ(store.Path(), fresh / "Save");
        EXPECT_EQ(SaveStore::FilePathFor(settings), fresh / "Save/GameData.foo");

        const UserSave& save = store.GetUserSave();
        EXPECT_FALSE(save.SetupCompleted() || save.TutoAlreadyShown() || save.SmallContestDescriptionShown() ||
                     save.BigContestDescriptionShown() || save.BigContestCompleted() ||
                     save.ContestFirstAccessShown());
        EXPECT_EQ(save.ContestChance(), 0);
        EXPECT_EQ(save.GetDictConstellationData().size(), 21u);
        EXPECT_EQ(save.GetDictCollectableData().size(), 21u);
        EXPECT_EQ(save.GetDictRewardData().size(), 5u);
    }
    EXPECT_TRUE(Logged("info: Save savegame!"));
    EXPECT_TRUE(Logged("info: Save completed!"));
}

TEST_F(SaveStoreTest, ProgressSurvivesARestart) {
    {
        SaveStore store(Settings());
        store.Load();
        store.GetUserSave().GetDictConstellationData().at(16)->isFound = true;
        store.GetUserSave().GetDictConstellationData().at(3)->isFound = true;
        store.GetUserSave().SetContestChance(2);
        ASSERT_TRUE(store.Save());
    }
    // Built after the first store is gone, so what it reports can have come only from the file.
    SaveStore store(Settings(), Recorder());
    EXPECT_EQ(store.Load(), SaveStore::ELoadResult::Loaded);
    // A readable file is loaded without being written again: there is neither an onSave nor a
    // write.
    EXPECT_EQ(events, (std::vector<std::string>{"trace load 1284", "onLoad"}));
    EXPECT_EQ(store.GetUserSave().ContestChance(), 2);
    EXPECT_EQ(store.GetConstellationNumberFounded(), 2);
    EXPECT_TRUE(store.IsSantaFounded());
    for (auto& [key, data] : store.GetUserSave().GetDictConstellationData()) data->isFound = true;
    EXPECT_EQ(store.GetConstellationNumberFounded(), 21);
}

TEST_F(SaveStoreTest, AnyUnreadableFileEndsInAFreshSaveAndIsKeptAside) {
    SaveStore writer(Settings());
    writer.Load();
    writer.GetUserSave().SetSetupCompleted(true);
    writer.Save();
    const Bytes good = FileBytes();

    SaveSettings plainSettings = Settings(false);
    SaveStore plainWriter(plainSettings);
    // Saving without a Load() first writes the default record, here unencrypted and over the
    // encrypted file whose bytes were copied above.
    plainWriter.Save();
    const Bytes plain = FileBytes();
    // The damaged plain variants are later read with encryption switched on. That works because
    // the reader goes by the flag in the file, so the damage gets past the container and is met
    // when the record itself is parsed.
    Bytes unknownType = plain;
    // Byte 9 of the file: the 4-byte header, then five bytes of content before the first letter of
    // the type name.
    unknownType[4 + 4 + 1] = 'X';  // "XserSave"
    Bytes badElementVersion = plain;
    badElementVersion[4 + 188] = 9;

    struct Case {
        const char* name;
        Bytes bytes;
        const char* key;
    };
    Bytes tampered = good;
    // Byte 40 lies in the stored digest, which takes bytes 36 to 67. The cipher text still
    // decrypts, and the comparison of digests is what fails.
    tampered[40] ^= 0x10;
    Bytes layout = good;
    // The layout version is stored low byte first, so this turns version 1 into 7.
    layout[0] = 7;
    const Case cases[] = {
        {"empty", {}, PASS_KEY},
        {"truncated", Bytes(good.begin(), good.begin() + 600), PASS_KEY},
        {"garbage", Bytes(1284, 0xA5), PASS_KEY},
        {"tampered", tampered, PASS_KEY},
        {"wrong key", good, "another key"},
        {"unsupported layout", layout, PASS_KEY},
        {"unknown type name", unknownType, PASS_KEY},
        {"bad element version", badElementVersion, PASS_KEY},
    };
    for (const Case& c : cases) {
        eng::FileSystem::Native().WriteAtomic(SaveFile(), c.bytes);
        SaveSettings settings = Settings();
        settings.passKey = c.key;
        SaveStore store(settings);
        EXPECT_EQ(store.Load(), SaveStore::ELoadResult::Fresh) << c.name;
        EXPECT_FALSE(store.GetUserSave().SetupCompleted()) << c.name;
        // The load carries on with a fresh record, but the reason stays available to the caller.
        EXPECT_FALSE(store.LastError().empty()) << c.name;
        // Overwritten at once with a readable default save; the old bytes are kept beside it.
        EXPECT_EQ(FileBytes().size(), 1284u) << c.name;
        // The copies are in order of age, so the last one must hold the bytes of this case.
        const std::vector<std::string> kept = Kept();
        ASSERT_FALSE(kept.empty()) << c.name;
        EXPECT_EQ(eng::FileSystem::Native().ReadAll(kept.back()), c.bytes) << c.name;
        EXPECT_TRUE(LoggedContaining("warning: Unreadable save kept as " + kept.back())) << c.name;
        // Uses the same key as the failed load, which shows that the replacement was encrypted
        // with the key now in use, even in the wrong key case.
        SaveStore again(settings);
        EXPECT_EQ(again.Load(), SaveStore::ELoadResult::Loaded) << c.name;
    }
    // Each under its own name, the last few of them.
    EXPECT_EQ(Kept().size(), SaveStore::KEPT_COPIES);
}

TEST_F(SaveStoreTest, AFailedSaveIsReportedAndLeavesThePreviousFile) {
    {
        SaveStore store(Settings());
        store.Load();
        store.GetUserSave().SetContestChance(7);
        store.Save();
    }
    const Bytes before = FileBytes();
    // The points are the very start, one byte in, the end of the 68-byte header, the middle of the
    // cipher text and the last of the 1284 bytes.
    for (const long failAt : {0L, 1L, 68L, 700L, 1283L}) {
        FaultyFileSystem fs;
        fs.failAtByte = failAt;
        SaveStore store(Settings(), {}, fs);
        // Must be a plain load of the good file. A fresh save at this point would use up the
        // injected failure before the save under test.
        ASSERT_EQ(store.Load(), SaveStore::ELoadResult::Loaded);
        store.GetUserSave().SetContestChance(8);
        logs.clear();
        store.SetDirty();
        store.SaveIfDirty();
        EXPECT_FALSE(store.IsDirty());  // no retry on the next frame
        EXPECT_TRUE(Logged("info: Save savegame!"));
        EXPECT_FALSE(Logged("info: Save completed!"));
        // The failing path is that of a temporary file, which is why the real save keeps its old
        // bytes when writing stops halfway.
        EXPECT_TRUE(LoggedContaining("error: Save failed: cannot write '" + eng::FileSystem::TempPrefixFor(SaveFile())))
            << failAt;
        EXPECT_EQ(FileBytes(), before) << failAt;
        EXPECT_EQ(store.GetUserSave().ContestChance(), 8);  // the game goes on with its progress
    }

    struct Case {
        const char* name;
        // Breaks either the file system or the settings, and must run before the store is built
        // from them.
        std::function<void(FaultyFileSystem&, SaveSettings&)> setup;
        std::string error;
    };
    const Case cases[] = {
        {"read-only folder", [](FaultyFileSystem& aFs, SaveSettings&) { aFs.failOpenErrno = EROFS; },
         "Read-only file system"},
        {"empty pass key", [](FaultyFileSystem&, SaveSettings& aSettings) { aSettings.passKey.clear(); },
         "Argument cannot be null or empty. (parameter encryptionKey)"},
        {"failing sync", [](FaultyFileSystem& aFs, SaveSettings&) { aFs.failFsync = true; }, "cannot sync"},
    };
    for (const Case& c : cases) {
        FaultyFileSystem fs;
        SaveSettings settings = Settings();
        c.setup(fs, settings);
        SaveStore store(settings, {}, fs);
        logs.clear();
        // No Load() comes first, so this tries to write a default record over the good file; the
        // comparison of bytes below shows that it did not get there.
        EXPECT_FALSE(store.Save()) << c.name;
        EXPECT_TRUE(LoggedContaining(c.error)) << c.name;
        EXPECT_FALSE(Logged("info: Save completed!")) << c.name;
        EXPECT_EQ(FileBytes(), before) << c.name;
    }
}

TEST_F(SaveStoreTest, TheFileSystemHearsOfEachSaveWrittenAndOfNoFailedOne) {
    FaultyFileSystem fs;
    int written = 0;
    fs.SetWrittenListener([&](const std::string& aPath) {
        EXPECT_EQ(aPath, SaveFile());
        ++written;
    });
    SaveStore store(Settings(), {}, fs);
    ASSERT_EQ(store.Load(), SaveStore::ELoadResult::Fresh);  // the first run writes a fresh save
    // The listener belongs to the file system, not to the store, and counts finished files. A
    // failed write must therefore not reach it, even if all its bytes were written and just the
    // sync failed.
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(written, 2);
    store.SaveIfDirty();  // nothing to save: nothing written
    store.SetDirty();
    store.SetDirty();
    // Two marks give one write, taking the count from 2 to 3.
    store.SaveIfDirty();
    EXPECT_EQ(written, 3);
    // Reset writes the fresh record once; reading it back does not count.
    EXPECT_TRUE(store.Reset());
    EXPECT_EQ(written, 4);

    // written is a running total over all saves so far, so the limit has to be set relative to it:
    // the next save fails 10 bytes in.
    fs.failAtByte = static_cast<long>(fs.written) + 10;
    EXPECT_FALSE(store.Save());
    // Turns the byte limit off, so that the next save can fail just at the sync.
    fs.failAtByte = -1;
    fs.failFsync = true;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(written, 4);

    SaveSettings noKey = Settings();
    noKey.passKey.clear();
    FaultyFileSystem other;
    // Adds to the same counter, so the final check covers this file system too.
    other.SetWrittenListener([&](const std::string&) { ++written; });
    SaveStore notSaving(noKey, {}, other);
    EXPECT_FALSE(notSaving.Save());
    EXPECT_EQ(written, 4);
}

TEST_F(SaveStoreTest, AFolderThatCannotBeCreatedFailsTheFallbackSaveButTheGameGoesOn) {
    // A plain file now has the name of the save folder, so creating the folder fails with "Not a
    // directory".
    eng::FileSystem::Native().WriteAtomic(dir / "Save", testing_support::Bytes("a file, not a folder"));
    SaveStore store(Settings(), Recorder());
    // Saving was tried and failed here, unlike NotSaving, where the store has given up writing.
    EXPECT_EQ(store.Load(), SaveStore::ELoadResult::FreshNotSaved);
    EXPECT_EQ(events.back(), "onLoad");  // the fresh record is announced all the same
    EXPECT_TRUE(LoggedContaining("error: Save failed: cannot create folder '" + dir / "Save" + "': Not a directory"));
    EXPECT_EQ(store.GetUserSave().GetDictConstellationData().size(), 21u);
}

TEST_F(SaveStoreTest, AnInterruptedSaveLeavesTheOldSave) {
    {
        SaveStore store(Settings());
        store.Load();
        store.GetUserSave().SetContestChance(5);
        store.Save();
    }
    // Nothing written, just before the digest, inside the cipher text, and one byte short of the
    // full 1284.
    for (const long stopAt : {0L, 36L, 640L, 1283L}) {
        // A child process is used so that the stop is a real end of the process, with no code of
        // the store left to tidy up.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Log::SetStderrEnabled(false);
            FaultyFileSystem fs;
            fs.failAtByte = stopAt;
            // Ends the process at that byte with status 0. The _exit(1) below is reached only if
            // the save returns, and the parent then fails on the status.
            fs.stopProcess = true;
            SaveStore store(Settings(), {}, fs);
            store.Load();
            store.GetUserSave().SetContestChance(6);
            store.Save();
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Reads through the normal file system what the stopped child left. It must find the value
        // 5 from before, not 6.
        SaveStore store(Settings());
        EXPECT_EQ(store.Load(), SaveStore::ELoadResult::Loaded) << stopAt;
        EXPECT_EQ(store.GetUserSave().ContestChance(), 5) << stopAt;
    }
}

TEST_F(SaveStoreTest, DirtySavesOnceAndResetStartsOver) {
    SaveStore store(Settings(), Recorder());
    store.Load();
    store.GetUserSave().GetDictConstellationData().at(1)->isFound = true;
    events.clear();
    store.SetDirty();
    store.SetDirty();
    store.SaveIfDirty();
    // The second call finds the mark cleared and adds no events.
    store.SaveIfDirty();
    EXPECT_EQ(events, (std::vector<std::string>{"onSave", "trace write 1284"}));

    events.clear();
    EXPECT_TRUE(store.Reset());
    // The old record is announced before it is replaced. The fresh one is then written and read
    // back, so the record in memory comes from the file; onSave is not called on this path.
    EXPECT_EQ(events, (std::vector<std::string>{"onReset", "trace fresh 0", "trace write 1284", "trace load 1284",
                                                "onLoad"}));
    EXPECT_EQ(store.GetConstellationNumberFounded(), 0);
    SaveStore reread(Settings());
    reread.Load();
    EXPECT_EQ(reread.GetConstellationNumberFounded(), 0);
}

TEST_F(SaveStoreTest, AKeyThatChangesTwiceLosesNothing) {
    // Set in one run, another key in the next, the first again: every unreadable
    // load keeps its own copy, so the finds of the first key can be put back.
    {
        SaveStore store(Settings());
        store.Load();
        store.GetUserSave().GetDictConstellationData().at(4)->isFound = true;
        ASSERT_TRUE(store.Save());
    }
    const Bytes found = FileBytes();
    // The second key can't read the first save, keeps it aside and writes a fresh one. The first
    // key then can't read that fresh one and keeps it too, which makes two copies.
    for (const char* key : {"second key", PASS_KEY}) {
        SaveSettings settings = Settings();
        settings.passKey = key;
        SaveStore store(settings);
        EXPECT_EQ(store.Load(), SaveStore::ELoadResult::Fresh) << key;
    }
    const std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), 2u);
    // The oldest copy is the save with the find, byte for byte, so it opens again with the first
    // key.
    EXPECT_EQ(eng::FileSystem::Native().ReadAll(kept.front()), found);
    EXPECT_NE(kept.front(), kept.back());
}

TEST_F(SaveStoreTest, WithSavingOffTheFileIsLeftAloneAndEveryWriteFails) {
    {
        SaveStore store(Settings());
        store.Load();
        store.GetUserSave().GetDictConstellationData().at(2)->isFound = true;
        ASSERT_TRUE(store.Save());
    }
    const Bytes before = FileBytes();
    SaveSettings settings = Settings();
    settings.passKey.clear();
    // The reason is what tells the store not to try at all. An empty key without one leads to an
    // attempt that fails with an argument error, as in the failed save cases.
    settings.savingOffReason = "the save pass key could not be read or made: cannot read 'k': Is a directory";
    int failed = 0;
    SaveListener listener = Recorder();
    listener.onSaveFailed = [&] { ++failed; };
    logs.clear();
    SaveStore store(settings, listener);
    // The file on disk is good, yet it is not read: the find at entry 2 is missing from the count
    // below.
    EXPECT_EQ(store.Load(), SaveStore::ELoadResult::NotSaving);
    EXPECT_FALSE(store.IsSaving());
    EXPECT_EQ(store.GetConstellationNumberFounded(), 0);  // plays on a fresh record
    store.GetUserSave().GetDictConstellationData().at(5)->isFound = true;
    EXPECT_FALSE(store.Save());
    store.SetDirty();
    store.SaveIfDirty();
    EXPECT_FALSE(store.Reset());
    // One each for Save(), SaveIfDirty() and Reset(). The load adds none, as it did not try to
    // write.
    EXPECT_EQ(failed, 3);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_TRUE(Kept().empty());
    // Said once, clearly.
    EXPECT_EQ(logs, (std::vector<std::string>{"error: Progress is not being saved: " + settings.savingOffReason}));
}

TEST_F(SaveStoreTest, AnUnreadableSaveThatCannotBeKeptAsideIsNotOverwritten) {
    eng::FileSystem::Native().CreateDirectories(dir / "Save");
    eng::FileSystem::Native().WriteAtomic(SaveFile(), testing_support::Bytes("damaged"));
    FaultyFileSystem fs;
    // Makes keeping the copy fail with a permission error while ordinary writes would still work.
    fs.failLinkErrno = EACCES;
    int failed = 0;
    SaveListener listener;
    listener.onSaveFailed = [&] { ++failed; };
    SaveStore store(Settings(), listener, fs);
    EXPECT_EQ(store.Load(), SaveStore::ELoadResult::NotSaving);
    // Turning saving off during the load is not reported as a failed save; the callback comes with
    // the first Save() after it.
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(failed, 1);
    // With no copy made, these bytes are the last trace of the old save, so the store has to
    // refuse to write over them.
    EXPECT_EQ(FileBytes(), testing_support::Bytes("damaged"));
    EXPECT_TRUE(LoggedContaining("error: Progress is not being saved: the unreadable save " + SaveFile() +
                                 " could not be kept aside"));
}

TEST_F(SaveStoreTest, LeftoversAtTheTemporaryAndKeptNamesBlockNothing) {
    eng::FileSystem& native = eng::FileSystem::Native();
    native.CreateDirectories(dir / "Save");
    native.WriteAtomic(SaveFile(), testing_support::Bytes("damaged"));
    // Non-empty folders at the old fixed temporary and kept-copy names.
    native.CreateDirectories(SaveFile() + ".tmp/x");
    native.CreateDirectories(SaveFile() + ".unreadable/x");
    SaveStore store(Settings());
    EXPECT_EQ(store.Load(), SaveStore::ELoadResult::Fresh);
    // The ".unreadable" folder is not counted, since Kept() asks for a dash after the tag. The
    // single entry is the new copy.
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(native.ReadAll(Kept().front()), testing_support::Bytes("damaged"));
    EXPECT_TRUE(store.Save());
}
