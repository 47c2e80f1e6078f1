// The shipped command line when saving goes wrong: an unusable pass key, a data
// folder that cannot hold a save, a key that changes, and putting a kept save back.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FileSystem.h"
#include "tests/support/CliSandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliSandbox;

std::vector<std::uint8_t> Bytes(const std::string& aPath) { return eng::FileSystem::Native().ReadAll(aPath); }

// Finds saves set aside under a tag such as unreadable or replaced. rfind with position 0 matches
// only at the start of the name, and the paths keep ListFolder's order.
std::vector<std::string> KeptCopies(const CliSandbox& aBox, const std::string& aTag) {
    std::vector<std::string> kept;
    for (const std::string& name : eng::FileSystem::Native().ListFolder(aBox.Data() + "/Save"))
        if (name.rfind("GameData.foo." + aTag + "-", 0) == 0) kept.push_back(aBox.Data() + "/Save/" + name);
    return kept;
}

std::size_t Count(const std::string& aText, const std::string& aPart) {
    std::size_t n = 0;
    // Stepping on by one character also counts overlapping matches.
    for (auto at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1)) ++n;
    return n;
}

// One sandbox is played twice: first to create a good key and save, then with the key path turned
// into a folder or an oversized file. The second run must fail without touching the save.
TEST(SaveFaultsScenario, AnUnusableKeyLeavesTheSaveAsItIsAndTheRunFails) {
    for (const bool keyIsFolder : {true, false}) {
        CliSandbox box;
        ASSERT_EQ(box.Run({"play", "--frames", "90"}).exit, 0);  // makes the key file and the save
        const auto save = Bytes(box.SaveFile());
        const std::string key = box / "config/skyhunt/save.key";
        // The key file has to go first, since a folder cannot be created where a file of that name
        // stands.
        fs::remove(key);
        if (keyIsFolder)
            fs::create_directories(key + "/inside");
        else
            box.Write("config/skyhunt/save.key", std::string(5000, 'k'));  // longer than a key can be

        const auto run = box.Run({"play", "--frames", "90"});
        EXPECT_EQ(run.exit, 3) << run.err;
        EXPECT_EQ(Count(run.err, "Progress is not being saved: the save pass key could not be read"), 1u) << run.err;
        EXPECT_EQ(Bytes(box.SaveFile()), save);
        // A key that cannot be read says nothing about the save, so the save must not be set aside
        // as unreadable.
        EXPECT_TRUE(KeptCopies(box, "unreadable").empty());
    }
}

TEST(SaveFaultsScenario, AFailedSaveMakesAHeadlessRunExitWithStatus3) {
    CliSandbox box;
    box.Write("data", "a file where the data folder should be");
    const std::string script = box.Write("s.txt", "wait 3\nquit\n");
    const auto run = box.Run({"play", "--script", script});
    EXPECT_EQ(run.exit, 3) << run.err;
    EXPECT_NE(run.err.find("save(s) failed"), std::string::npos) << run.err;
}

// Each key change sets aside the save written with the previous key: the second run keeps the
// first save, and the third keeps the second run's save, which makes two unreadable copies.
TEST(SaveFaultsScenario, AKeyChangedTwiceLosesNothingAndRestorePutsTheSaveBack) {
    CliSandbox box;
    box.passKey = "first key";
    ASSERT_EQ(box.Run({"play", "--frames", "90"}).exit, 0);
    const auto firstSave = Bytes(box.SaveFile());
    box.passKey = std::nullopt;  // the install's own key: a new one
    ASSERT_EQ(box.Run({"play", "--frames", "90"}).exit, 0);
    box.passKey = "first key";
    ASSERT_EQ(box.Run({"play", "--frames", "90"}).exit, 0);
    const std::vector<std::string> kept = KeptCopies(box, "unreadable");
    ASSERT_EQ(kept.size(), 2u);
    // This relies on the listing giving the older copy first.
    EXPECT_EQ(Bytes(kept.front()), firstSave);

    // It reads only with the key it was written with.
    const auto current = Bytes(box.SaveFile());
    box.passKey = "another key";
    const auto refused = box.Run({"save", "restore", kept.front(), "--data-dir", box.Data()});
    EXPECT_EQ(refused.exit, 2);
    EXPECT_NE(refused.err.find("does not read with this install's pass key"), std::string::npos) << refused.err;
    EXPECT_EQ(Bytes(box.SaveFile()), current);

    box.passKey = "first key";
    const auto restored = box.Run({"save", "restore", kept.front(), "--data-dir", box.Data()});
    EXPECT_EQ(restored.exit, 0) << restored.err;
    EXPECT_EQ(Bytes(box.SaveFile()), firstSave);
    // Restoring does not discard the save that was current: it moves to a replaced copy, whose
    // path the command prints.
    const std::vector<std::string> replaced = KeptCopies(box, "replaced");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(Bytes(replaced.front()), current);
    EXPECT_NE(restored.out.find("kept as " + replaced.front()), std::string::npos) << restored.out;
    // The first key is still set here, so the dump shows that the restored save opens with it.
    EXPECT_EQ(box.Run({"save", "dump", "--data-dir", box.Data()}).exit, 0);
}

}  // namespace
