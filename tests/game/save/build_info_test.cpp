/*
 * Checks how Build turns the VersionInfo.json of a content folder into a version text and a
 * version code. Each test writes the file into a temporary folder, makes a Build on that folder
 * with a fallback version and asks it for the version info. The last test runs the shipped content
 * folder through VersionText instead.
 */
#include "game/save/Build.h"

#include <gtest/gtest.h>

#include "tests/support/FaultyFileSystem.h"

using namespace game;
using testing_support::Bytes;
using testing_support::TempDir;

TEST(BuildInfo, ResourceOrFallback) {
    struct Case {
        const char* name;
        std::optional<std::string> resource;
        std::string version;
        std::int32_t code;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "9.8.7", 1},
        {"empty", std::string(" \n"), "9.8.7", 1},
        {"empty object", std::string("{}"), "", 0},
        {"full", std::string(R"({"m_AppVersion": "2.0.1", "m_BundleVersionCode": 42, "other": true})"), "2.0.1", 42},
        {"version only", std::string(R"({"m_AppVersion": "3"})"), "3", 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The fallback stands in for the whole file, not for single fields: a missing or blank
        // file gives 9.8.7 with code 1, but {} gives an empty version and code 0.
        if (c.resource) eng::FileSystem::Native().WriteAtomic(dir / "VersionInfo.json", Bytes(*c.resource));
        Build build(dir.Path(), "9.8.7");
        EXPECT_EQ(build.GetVersionInfo().Version(), c.version) << c.name;
        EXPECT_EQ(build.GetVersionInfo().VersionCode(), c.code) << c.name;
    }
}

TEST(BuildInfo, InvalidTextFailsAndIsReadAgainNextTime) {
    TempDir dir;
    // In order: broken syntax, a number where text belongs, a code above the 32-bit maximum of
    // 2147483647, and a root that is not an object.
    for (const char* bad : {"{not json", R"({"m_AppVersion": 5})", R"({"m_BundleVersionCode": 9999999999})", "[1]"}) {
        eng::FileSystem::Native().WriteAtomic(dir / "VersionInfo.json", Bytes(bad));
        Build build(dir.Path(), "1.0");
        EXPECT_THROW(build.GetVersionInfo(), std::runtime_error) << bad;
        eng::FileSystem::Native().WriteAtomic(dir / "VersionInfo.json", Bytes(R"({"m_AppVersion": "ok"})"));
        // The same Build object is asked again, so a failed read must not be remembered.
        EXPECT_EQ(build.GetVersionInfo().Version(), "ok") << bad;
        // Cached from now on.
        eng::FileSystem::Native().WriteAtomic(dir / "VersionInfo.json", Bytes(R"({"m_AppVersion": "later"})"));
        EXPECT_EQ(build.GetVersionInfo().Version(), "ok");
    }
}

TEST(BuildInfo, VersionTextOfTheShippedContent) {
    EXPECT_EQ(VersionText(SKYHUNT_SOURCE_CONTENT), "skyhunt " SKYHUNT_VERSION " (build 1)");
}
