// Saving that fails while the game is played: the player is told once, on
// screen, the old file stays, the game goes on; a save that works again
// lets a later failure be told again.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"
#include "game/save/SaveManager.h"
#include "game/ui/SaveFailureNotice.h"
#include "tests/game/LogCapture.h"
#include "tests/support/FaultyFileSystem.h"

namespace {

using testing_support::FaultyFileSystem;

struct NoticeFault {
    const char* name;
    std::function<void(FaultyFileSystem&, bool)> set;  // turns the fault on or off
    const char* reason;                                // in the one log line
};

const NoticeFault NOTICE_FAULTS[] = {
    {"disk full",
     [](FaultyFileSystem& aFs, bool aOn) {
         aFs.failErrno = ENOSPC;
         aFs.failAtByte = aOn ? static_cast<long>(aFs.written) + 100 : -1;
     },
     "No space left on device"},
    {"read-only data folder", [](FaultyFileSystem& aFs, bool aOn) { aFs.failOpenErrno = aOn ? EROFS : 0; },
     "Read-only file system"},
    {"failing fsync", [](FaultyFileSystem& aFs, bool aOn) { aFs.failFsync = aOn; }, "cannot sync"},
};

class SaveFailureNoticeTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SKYHUNT_SAVE_PASSKEY", "a test key, not a secret", 1); }
    void TearDown() override { ::unsetenv("SKYHUNT_SAVE_PASSKEY"); }

    static void Play(eng::World& aWorld, double aSeconds) {
        const double until = aWorld.GetTime().time + aSeconds;
        while (aWorld.GetTime().time + 1e-6 < until) aWorld.Frame();
    }
    static std::string NoticeText(eng::World& aWorld) {
        auto* notice = aWorld.FindObjectOfType<game::SaveFailureNotice>(true);
        if (!notice) return "";
        auto* label = notice->GetObject().GetComponentInChildren<eng::Text>(true);
        return label ? label->GetText() : "";
    }
};

TEST_F(SaveFailureNoticeTest, AFailingSaveIsToldOnceKeepsTheOldFileAndTheGameGoesOn) {
    for (const NoticeFault& fault : NOTICE_FAULTS) {
        SCOPED_TRACE(fault.name);
        testing_support::TempDir dir;
        FaultyFileSystem fs;
        eng::WorldOptions options;
        options.dataDir = dir.Path();
        eng::World world(options);
        world.GetLocalization().AddLanguage("fr", "French", {{game::SaveFailureNotice::TERM, "Pas enregistré"}});
        world.Local<game::SaveFileSystem>().fileSystem = &fs;
        auto* manager = world.CreateObject("SaveManager")->AddComponent<game::SaveManager>();
        manager->Load();
        manager->GetUserSave().GetDictConstellationData().at(3)->isFound = true;
        ASSERT_TRUE(manager->Save());
        const std::string file = dir / "Save/GameData.foo";
        const auto saved = eng::FileSystem::Native().ReadAll(file);
        Play(world, 1);
        EXPECT_FALSE(game::SaveFailureNotice::IsShowing(world));

        gametest::LogCapture log(true);
        fault.set(fs, true);
        manager->GetUserSave().GetDictConstellationData().at(4)->isFound = true;
        manager->SetDirty();
        Play(world, 0.2);
        EXPECT_TRUE(game::SaveFailureNotice::IsShowing(world));
        EXPECT_EQ(NoticeText(world), "Progress could not be saved");
        // Every later failure is silent, on screen and in the log, until a save works.
        for (int i = 0; i < 8; ++i) {
            manager->SetDirty();
            Play(world, 1);
        }
        EXPECT_FALSE(game::SaveFailureNotice::IsShowing(world));
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "Save failed: "), 1);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, fault.reason), 1);
        EXPECT_EQ(eng::FileSystem::Native().ReadAll(file), saved);
        EXPECT_EQ(manager->GetConstellationNumberFounded(), 2);  // the progress of the run is still there

        // Fixed, then failing again: told again, in the language now in use.
        fault.set(fs, false);
        manager->SetDirty();
        Play(world, 0.2);
        EXPECT_NE(eng::FileSystem::Native().ReadAll(file), saved);
        ASSERT_TRUE(world.GetLocalization().SetCurrentLanguage("fr"));
        fault.set(fs, true);
        manager->SetDirty();
        Play(world, 0.2);
        EXPECT_TRUE(game::SaveFailureNotice::IsShowing(world));
        EXPECT_EQ(NoticeText(world), "Pas enregistré");
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "Save failed: "), 2);
    }
}

}  // namespace
