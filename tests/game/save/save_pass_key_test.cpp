/*
 * Checks where the save pass key comes from: a non-empty variable first, then a key file under the
 * configuration folder, which is made on first need. Most tests pass both sources in directly with
 * a temporary folder, so the real environment is touched just by the last one. The race test uses
 * separate processes that meet only in the file system.
 */
#include "game/save/SavePassKey.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "tests/support/FaultyFileSystem.h"

using namespace game;
using testing_support::TempDir;

TEST(SavePassKey, TheVariableWinsWhenItIsNotEmpty) {
    TempDir dir;
    EXPECT_EQ(GetOrCreateSavePassKey({std::string("from-variable"), dir.Path()}), "from-variable");
    // A key taken from the variable is not copied to disk, so dropping the variable later leads to
    // a newly made key, as the next step shows.
    EXPECT_FALSE(eng::FileSystem::Native().Exists(SavePassKeyPath(dir.Path())));

    const std::string fromFile = GetOrCreateSavePassKey({std::string(""), dir.Path()});  // empty: as if unset
    EXPECT_EQ(fromFile.size(), 64u);
    EXPECT_TRUE(eng::FileSystem::Native().Exists(SavePassKeyPath(dir.Path())));
}

TEST(SavePassKey, AKeyIsMadeOnceWithMode0600AndKept) {
    TempDir dir;
    EXPECT_EQ(FindSavePassKey({std::nullopt, dir.Path()}), std::nullopt);
    EXPECT_FALSE(eng::FileSystem::Native().Exists(dir / "skyhunt"));  // finding creates nothing

    const std::string key = GetOrCreateSavePassKey({std::nullopt, dir.Path()});
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(key.size(), 64u);
    const std::string path = SavePassKeyPath(dir.Path());
    EXPECT_EQ(path, dir / "skyhunt/save.key");
    struct stat info{};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The file must have exactly mode 0600. For its folder, below, it is enough that group and
    // others have no rights.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir / "skyhunt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);

    EXPECT_EQ(GetOrCreateSavePassKey({std::nullopt, dir.Path()}), key);
    EXPECT_EQ(FindSavePassKey({std::nullopt, dir.Path()}), key);
    TempDir other;
    EXPECT_NE(GetOrCreateSavePassKey({std::nullopt, other.Path()}), key);  // per install

    // A key file holding just a line break counts as having no key, so it is replaced by a new one
    // instead of yielding an empty key.
    eng::FileSystem::Native().WriteAtomic(path, testing_support::Bytes("\n"));
    const std::string replaced = GetOrCreateSavePassKey({std::nullopt, dir.Path()});
    EXPECT_EQ(replaced.size(), 64u);
    EXPECT_NE(replaced, key);

    // With neither a variable nor a configuration folder there is nowhere to keep a key, so the
    // call throws.
    EXPECT_THROW(GetOrCreateSavePassKey({std::nullopt, ""}), std::runtime_error);
}

TEST(SavePassKey, RacingFirstRunsAgreeOnOneKey) {
    TempDir dir;
    std::vector<pid_t> children;
    for (int i = 0; i < 6; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child reports the key it was given through a file of its own, since its memory
            // is not shared with the parent.
            const std::string key = GetOrCreateSavePassKey({std::nullopt, dir.Path()});
            eng::FileSystem::Native().WriteAtomic(dir / ("seen" + std::to_string(i)), testing_support::Bytes(key));
            // Leaves without running destructors; a normal return would let the child's copy of
            // dir clean up the folder that the others still use.
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Equal keys collapse in the set, so a size of one means that all six processes got the same
    // key.
    std::set<std::string> keys;
    for (int i = 0; i < 6; ++i) {
        const auto key = eng::FileSystem::Native().ReadAll(dir / ("seen" + std::to_string(i)));
        keys.emplace(key.begin(), key.end());
    }
    EXPECT_EQ(keys.size(), 1u);
}

TEST(SavePassKey, SourcesComeFromTheEnvironment) {
    const char* oldKey = std::getenv(SAVE_PASSKEY_VARIABLE);
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the pointers from getenv may no longer be valid after setenv or
    // unsetenv.
    const std::string savedKey = oldKey ? oldKey : "", savedConfig = oldConfig ? oldConfig : "";
    setenv(SAVE_PASSKEY_VARIABLE, "k1", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    const PassKeySources sources = PassKeySourcesFromEnvironment();
    unsetenv(SAVE_PASSKEY_VARIABLE);
    const PassKeySources unset = PassKeySourcesFromEnvironment();
    // The variable is already unset at this point, so it needs restoring only if it existed
    // before. XDG_CONFIG_HOME is still "/cfg" and needs both branches.
    if (oldKey) setenv(SAVE_PASSKEY_VARIABLE, savedKey.c_str(), 1);
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(sources.variable, "k1");
    EXPECT_EQ(sources.configHome, "/cfg");
    EXPECT_EQ(unset.variable, std::nullopt);
}
