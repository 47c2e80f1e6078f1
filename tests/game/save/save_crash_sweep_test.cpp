// A save interrupted at every system call it makes (and in the middle of every
// write) still starts the game with either the old progress or the new one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "game/save/SaveStore.h"
#include "tests/support/FaultyFileSystem.h"

using namespace game;
using testing_support::TempDir;

namespace {

constexpr const char* SWEEP_PASS_KEY = "crash-sweep-pass-key";
constexpr int STOPPED_EXIT = 42;  // the child stopped at its crash point

// A real file system that names every system call of a write and can stop the
// process just before call N, or, when N is a write, after a torn part of it.
class CrashPointFileSystem : public eng::FileSystem {
public:
    struct Call {
        std::string name;
        std::size_t bytes = 0;  // for writes: how many were asked for
    };
    long stopAtCall = -1;
    long tornBytes = -1;  // > 0: write this many bytes of call N first
    std::vector<Call> calls;

protected:
    int SysOpen(const char* aPath, int aFlags, mode_t aMode) override {
        Point("open");
        return FileSystem::SysOpen(aPath, aFlags, aMode);
    }
    ssize_t SysWrite(int aFd, const void* aData, std::size_t aSize) override {
        if (static_cast<long>(calls.size()) == stopAtCall && tornBytes > 0)
            (void)FileSystem::SysWrite(aFd, aData, std::min(aSize, static_cast<std::size_t>(tornBytes)));
        Point("write", aSize);
        return FileSystem::SysWrite(aFd, aData, aSize);
    }
    int SysFsync(int aFd) override {
        Point("fsync");
        return FileSystem::SysFsync(aFd);
    }
    int SysClose(int aFd) override {
        Point("close");
        return FileSystem::SysClose(aFd);
    }
    int SysRename(const char* aFrom, const char* aTo) override {
        Point("rename");
        return FileSystem::SysRename(aFrom, aTo);
    }
    int SysLink(const char* aFrom, const char* aTo) override {
        Point("link");
        return FileSystem::SysLink(aFrom, aTo);
    }
    int SysMkdir(const char* aPath, mode_t aMode) override {
        Point("mkdir");
        return FileSystem::SysMkdir(aPath, aMode);
    }

private:
    void Point(const char* aName, std::size_t aBytes = 0) {
        if (static_cast<long>(calls.size()) == stopAtCall) _exit(STOPPED_EXIT);
        calls.push_back({aName, aBytes});
    }
};

SaveSettings SweepSettings(const std::string& aDataDir, bool aEncrypted) {
    SaveSettings settings;
    settings.dataDir = aDataDir;
    settings.useEncryption = aEncrypted;
    settings.passKey = SWEEP_PASS_KEY;
    return settings;
}

// The progress a save holds, as the game would show it.
struct Progress {
    int contestChance = 0;
    int found = 0;
    bool operator==(const Progress&) const = default;
};

Progress ProgressOf(SaveStore& aStore) {
    return {aStore.GetUserSave().ContestChance(), aStore.GetConstellationNumberFounded()};
}

void MakeProgress(SaveStore& aStore, int aChance, int aFound) {
    aStore.GetUserSave().SetContestChance(aChance);
    for (int id = 0; id < aFound; ++id) aStore.GetUserSave().GetDictConstellationData().at(id)->isFound = true;
}

struct Scenario {
    const char* name;
    bool encrypted;
    bool oldSaveExists;  // false: the first launch writes the very first save
};

// Puts the old state on disk in aDir: a save with some progress, or nothing.
void PrepareOld(const Scenario& aScenario, const std::string& aDir) {
    if (!aScenario.oldSaveExists) return;
    SaveStore store(SweepSettings(aDir, aScenario.encrypted));
    store.Load();
    MakeProgress(store, 5, 2);
    ASSERT_TRUE(store.Save());
}

// The save under test: the game starts on the old state and saves new progress.
void SaveNew(const Scenario& aScenario, const std::string& aDir, eng::FileSystem& aFileSystem) {
    SaveStore store(SweepSettings(aDir, aScenario.encrypted), {}, aFileSystem);
    if (store.Load() != SaveStore::ELoadResult::Loaded) return;  // the first launch saves inside Load
    MakeProgress(store, 6, 3);
    store.Save();
}

}  // namespace

// Whether a copy of aFile was kept aside as unreadable (FILE.unreadable-TIME).
bool HasUnreadableCopy(const std::string& aFile) {
    const std::filesystem::path file(aFile);
    const std::string prefix = file.filename().string() + "." + std::string(SaveStore::UNREADABLE_TAG);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(SaveCrashSweep, EveryCrashPointOfASaveStartsWithTheOldOrTheNewProgress) {
    eng::Log::SetStderrEnabled(false);
    const Scenario scenarios[] = {
        {"encrypted save over an old one", true, true},
        {"plain save over an old one", false, true},
        {"encrypted first save", true, false},
        {"plain first save", false, false},
    };
    int crashPoints = 0;
    for (const Scenario& scenario : scenarios) {
        // The counting run: which calls one save makes, so the sweep follows the save code.
        CrashPointFileSystem counter;
        const Progress oldProgress = scenario.oldSaveExists ? Progress{5, 2} : Progress{};
        const Progress newProgress = scenario.oldSaveExists ? Progress{6, 3} : Progress{};
        {
            TempDir dir;
            PrepareOld(scenario, dir.Path());
            SaveNew(scenario, dir.Path(), counter);
            SaveStore after(SweepSettings(dir.Path(), scenario.encrypted));
            ASSERT_EQ(after.Load(), SaveStore::ELoadResult::Loaded) << scenario.name;
            ASSERT_EQ(ProgressOf(after), newProgress) << scenario.name;
        }
        ASSERT_FALSE(counter.calls.empty()) << scenario.name;
        std::string callNames;
        for (const auto& call : counter.calls) callNames += " " + call.name;
        std::printf("[ crash sweep ] %s:%s\n", scenario.name, callNames.c_str());

        struct Point {
            long call;
            long torn;
        };
        std::vector<Point> points;
        for (std::size_t call = 0; call < counter.calls.size(); ++call) {
            points.push_back({static_cast<long>(call), -1});
            const std::size_t bytes = counter.calls[call].bytes;
            if (counter.calls[call].name == "write" && bytes > 1)
                for (const std::size_t torn : {std::size_t(1), bytes / 2, bytes - 1})
                    points.push_back({static_cast<long>(call), static_cast<long>(torn)});
        }
        points.push_back({static_cast<long>(counter.calls.size()), -1});  // no crash: the save completes

        for (const Point& point : points) {
            const std::string where = std::string(scenario.name) + ", before call " + std::to_string(point.call) +
                                      (point.call < static_cast<long>(counter.calls.size())
                                           ? " (" + counter.calls[point.call].name + ")"
                                           : std::string(" (none)")) +
                                      (point.torn > 0 ? " after " + std::to_string(point.torn) + " bytes" : "");
            TempDir dir;
            PrepareOld(scenario, dir.Path());
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                CrashPointFileSystem fs;
                fs.stopAtCall = point.call;
                fs.tornBytes = point.torn;
                SaveNew(scenario, dir.Path(), fs);
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child) << where;
            const bool completes = point.call == static_cast<long>(counter.calls.size());
            ASSERT_TRUE(WIFEXITED(status)) << where;
            ASSERT_EQ(WEXITSTATUS(status), completes ? 0 : STOPPED_EXIT) << where;
            ++crashPoints;

            // The next launch: the file on disk is absent (first launch) or loads as it is.
            const std::string file = SaveStore::FilePathFor(SweepSettings(dir.Path(), scenario.encrypted));
            const bool existed = eng::FileSystem::Native().Exists(file);
            SaveStore next(SweepSettings(dir.Path(), scenario.encrypted));
            const SaveStore::ELoadResult result = next.Load();
            if (existed) {
                EXPECT_EQ(result, SaveStore::ELoadResult::Loaded) << where << ": " << next.LastError();
            }
            EXPECT_FALSE(HasUnreadableCopy(file)) << where;
            const Progress progress = ProgressOf(next);
            EXPECT_TRUE(progress == oldProgress || progress == newProgress)
                << where << ": chance " << progress.contestChance << ", found " << progress.found;
            if (completes) {
                EXPECT_EQ(progress, newProgress) << where;
            }

            // What the crash left behind does not stop the next save.
            MakeProgress(next, 9, 4);
            ASSERT_TRUE(next.Save()) << where << ": " << next.LastError();
            SaveStore reread(SweepSettings(dir.Path(), scenario.encrypted));
            ASSERT_EQ(reread.Load(), SaveStore::ELoadResult::Loaded) << where;
            EXPECT_EQ(ProgressOf(reread), (Progress{9, 4})) << where;
        }
    }
    eng::Log::SetStderrEnabled(true);
    RecordProperty("crash_points", crashPoints);
    std::printf("[ crash sweep ] %d crash points, each started with the old or the new progress\n", crashPoints);
    EXPECT_GT(crashPoints, 20);
}

// Saves that fail while playing (disk full, read-only folder, failing sync):
// the game keeps its progress in memory, the old file stays, and the first save
// after the fault has cleared writes everything.
TEST(SaveCrashSweep, AFaultWhilePlayingKeepsTheOldFileAndTheNextGoodSaveCatchesUp) {
    eng::Log::SetStderrEnabled(false);
    struct Case {
        const char* name;
        std::function<void(testing_support::FaultyFileSystem&)> fault;
    };
    const Case cases[] = {
        {"disk full", [](testing_support::FaultyFileSystem& aFs) { aFs.failAtByte = 100; }},
        {"read-only data folder", [](testing_support::FaultyFileSystem& aFs) { aFs.failOpenErrno = EROFS; }},
        {"failing fsync", [](testing_support::FaultyFileSystem& aFs) { aFs.failFsync = true; }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const SaveSettings settings = SweepSettings(dir.Path(), true);
        {
            SaveStore store(settings);
            store.Load();
            MakeProgress(store, 1, 1);
            ASSERT_TRUE(store.Save());
        }
        const std::string file = SaveStore::FilePathFor(settings);
        const auto before = eng::FileSystem::Native().ReadAll(file);

        testing_support::FaultyFileSystem fs;
        SaveStore store(settings, {}, fs);
        ASSERT_EQ(store.Load(), SaveStore::ELoadResult::Loaded) << c.name;
        c.fault(fs);
        for (int found = 2; found <= 4; ++found) {  // three finds, each saved at the next frame
            MakeProgress(store, 1, found);
            store.SetDirty();
            store.SaveIfDirty();
            EXPECT_FALSE(store.IsDirty()) << c.name;
            EXPECT_FALSE(store.LastError().empty()) << c.name;
        }
        EXPECT_EQ(eng::FileSystem::Native().ReadAll(file), before) << c.name;
        EXPECT_EQ(store.GetConstellationNumberFounded(), 4) << c.name;

        fs = testing_support::FaultyFileSystem{};  // the disk has room again
        MakeProgress(store, 2, 5);
        store.SetDirty();
        store.SaveIfDirty();
        EXPECT_TRUE(store.LastError().empty()) << c.name << ": " << store.LastError();
        SaveStore reread(settings);
        ASSERT_EQ(reread.Load(), SaveStore::ELoadResult::Loaded) << c.name;
        EXPECT_EQ(ProgressOf(reread), (Progress{2, 5})) << c.name;
    }
    eng::Log::SetStderrEnabled(true);
}
