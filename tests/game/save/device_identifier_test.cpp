/*
 * Checks that a device identifier is created on the first request, stored in the config folder and
 * returned unchanged afterwards. The single test follows one folder through creation, reuse and
 * damage, and uses a second folder to show that identifiers differ between installs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "game/save/DeviceIdentifier.h"
#include "game/save/SavePassKey.h"
#include "tests/support/FaultyFileSystem.h"

namespace {

// Gives the first line without its newline, or an empty text when the file cannot be opened.
std::string ReadFile(const std::string& aPath) {
    std::ifstream in(aPath);
    std::string text;
    std::getline(in, text);
    return text;
}

TEST(DeviceIdentifier, MadeOnceKeptPrivatelyBesideTheSaveKeyAndRemadeWhenDamaged) {
    testing_support::TempDir config;
    const std::string path = game::DeviceIdentifierPath(config.Path());
    EXPECT_EQ(std::filesystem::path(path).parent_path(),
              std::filesystem::path(game::SavePassKeyPath(config.Path())).parent_path());

    const std::string first = game::GetOrCreateDeviceIdentifier(config.Path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(ReadFile(path), first);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask strips the file type bits from the mode; 0600 leaves reading and writing to the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(game::GetOrCreateDeviceIdentifier(config.Path()), first) << "stable for the install";

    testing_support::TempDir other;
    EXPECT_NE(game::GetOrCreateDeviceIdentifier(other.Path()), first) << "random, not the machine's";

    for (const char* damaged : {"", "not an id\n", "3F9C0A3F9C0A3F9C0A3F9C0A3F9C0A3F"}) {
        // The temporary stream closes at the end of this statement, so the damage is on disk
        // before the next call reads the file.
        std::ofstream(path, std::ios::trunc) << damaged;
        const std::string remade = game::GetOrCreateDeviceIdentifier(config.Path());
        EXPECT_EQ(remade.size(), 32u);
        EXPECT_EQ(ReadFile(path), remade);
    }
    EXPECT_THROW((void)game::GetOrCreateDeviceIdentifier(""), std::runtime_error);
}

}  // namespace
