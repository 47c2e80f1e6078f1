/*
 * Checks DumpSaveFile, which prints a save as one JSON object and returns a status. Each test puts
 * a save on disk, from a SaveStore, a fixture or altered fixture bytes, then runs it through Dump
 * and compares the parsed result. A readable save yields its container details and its record; an
 * unreadable one yields an error kind and message. Several tests also compare the file's bytes
 * before and after, since dumping must not change a save.
 */
#include "game/save/SaveDump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "engine/core/Log.h"
#include "game/save/SaveStore.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/Fixtures.h"

using namespace game;
using testing_support::Fixture;
using testing_support::FIXTURE_PASS_KEY;
using testing_support::FixturePath;
using testing_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Dumped {
    int status;
    std::string text;
    nlohmann::json json;
};

// Parsing throws on anything but valid JSON, so each call also checks the output format, for
// failures too. The raw text is kept beside it because line breaks are lost in parsing.
Dumped Dump(const std::string& aPath, const std::string& aKey) {
    std::ostringstream out;
    const int status = DumpSaveFile(aPath, aKey, out);
    const std::string text = out.str();
    return {status, text, nlohmann::json::parse(text)};
}

}  // namespace

TEST(SaveDump, AnEmptyDataFolderGetsADefaultSaveThatDumpReadsBack) {
    TempDir dir;
    eng::Log::SetStderrEnabled(false);
    SaveSettings settings;
    settings.dataDir = dir.Path();
    settings.passKey = "boot-key";
    SaveStore store(settings);
    // Load itself writes the default save when the folder is empty, which is why the file can be
    // read below without a call to Save.
    ASSERT_EQ(store.Load(), SaveStore::ELoadResult::Fresh);
    eng::Log::SetStderrEnabled(true);

    const std::string path = dir / "Save/GameData.foo";
    const Bytes before = eng::FileSystem::Native().ReadAll(path);
    const Dumped d = Dump(path, "boot-key");
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(std::count(d.text.begin(), d.text.end(), '\n'), 1);  // one JSON object on one line
    const nlohmann::json expectedHead = {{"file", path}, {"container", {{"layout", 1}, {"encrypted", true}}},
                                         {"storageVersion", 0}};
    // Only the listed keys are compared, so further keys in the output do not fail this test.
    for (const auto& [key, value] : expectedHead.items()) EXPECT_EQ(d.json.at(key), value) << key;
    const nlohmann::json& save = d.json.at("userSave");
    EXPECT_EQ(save.at("version"), 2);
    for (const char* flag : {"setupCompleted", "tutoAlreadyShown", "smallContestDescriptionShown",
                             "bigContestDescriptionShown", "bigContestCompleted", "contestFirstAccessShown"})
        EXPECT_EQ(save.at(flag), false) << flag;
    EXPECT_EQ(save.at("contestChance"), 0);
    ASSERT_EQ(save.at("constellations").size(), 21u);
    // JSON keys are text, and ids start at 0, so the last of the 21 records is "20". In the same
    // way the last of the 5 rewards is "4".
    EXPECT_EQ(save.at("constellations").at("20"),
              (nlohmann::json{{"revealTime", 0}, {"isFound", false}, {"isNew", false}}));
    ASSERT_EQ(save.at("collectables").size(), 21u);
    EXPECT_EQ(save.at("collectables").at("0"), (nlohmann::json{{"generateTime", 0}, {"isInCooldown", false}}));
    ASSERT_EQ(save.at("rewards").size(), 5u);
    EXPECT_EQ(save.at("rewards").at("4"), (nlohmann::json{{"state", 0}}));
    EXPECT_EQ(eng::FileSystem::Native().ReadAll(path), before);
}

TEST(SaveDump, ShowsTheStoredVersionAndTheRecordAfterItsUpgrade) {
    // A plain save needs no pass key, so an empty one must do.
    const Dumped v1 = Dump(FixturePath("save_v1_plain.foo"), "");
    EXPECT_EQ(v1.status, 0);
    EXPECT_EQ(v1.json.at("container"), (nlohmann::json{{"layout", 1}, {"encrypted", false}}));
    EXPECT_EQ(v1.json.at("userSave").at("version"), 1);
    EXPECT_EQ(v1.json.at("userSave").at("tutoAlreadyShown"), false);
    EXPECT_EQ(v1.json.at("userSave").at("constellations").at("2").at("isFound"), false);
    EXPECT_EQ(v1.json.at("userSave").at("collectables").at("5").at("isInCooldown"), true);

    const Dumped v2 = Dump(FixturePath("save_v2_layout0.foo"), FIXTURE_PASS_KEY);
    EXPECT_EQ(v2.json.at("container").at("layout"), 0);
    EXPECT_EQ(v2.json.at("userSave").at("contestChance"), 3);
    // The time needs a 64-bit integer, so this also checks that it is not cut down on its way into
    // the JSON.
    EXPECT_EQ(v2.json.at("userSave").at("constellations").at("2").at("revealTime"), 639333864000000000);
    EXPECT_EQ(v2.json.at("userSave").at("rewards").at("1").at("state"), 2);
}

TEST(SaveDump, UnreadableFilesPrintTheKindOfFailureAndAreLeftAlone) {
    TempDir dir;
    const Bytes good = Fixture("save_v2_encrypted.foo");
    const Bytes plain = Fixture("save_v2_plain.foo");
    // Each variant changes one byte in its own copy of a good file, so the reported kind has a
    // single cause.
    Bytes layout = good;
    layout[0] = 2;
    Bytes tampered = good;
    tampered[40] ^= 1;
    Bytes unknownType = plain;
    unknownType[9] = 'X';
    Bytes iv = good;
    iv[20] ^= 0x40;
    Bytes iterations = good;
    // A different iteration count derives a different key from the same pass key, which is why the
    // table expects the same kind as for a wrong key.
    iterations[4] ^= 0x01;
    // Cut at a block boundary: what is left still decrypts, but does not unpad.
    const std::size_t blocks = 68 + ((good.size() - 68) / 16 - 2) * 16;
    struct Case {
        const char* name;
        // Without a value no file is written, which makes the "missing" case.
        std::optional<Bytes> bytes;
        std::string key;
        std::string kind;
    };
    const Case cases[] = {
        {"missing", std::nullopt, FIXTURE_PASS_KEY, "not-found"},
        {"layout 2", layout, FIXTURE_PASS_KEY, "unsupported-layout"},
        {"tampered", tampered, FIXTURE_PASS_KEY, "tampered"},
        {"wrong key", good, "wrong key", "cannot-decrypt"},
        {"changed IV", iv, FIXTURE_PASS_KEY, "cannot-decrypt"},
        {"changed iteration count", iterations, FIXTURE_PASS_KEY, "cannot-decrypt"},
        {"cut at a block boundary", Bytes(good.begin(), good.begin() + static_cast<long>(blocks)), FIXTURE_PASS_KEY,
         "cannot-decrypt"},
        {"no key", good, "", "no-key"},
        {"cut in the header", Bytes(good.begin(), good.begin() + 30), FIXTURE_PASS_KEY, "truncated"},
        {"cut in the cipher text", Bytes(good.begin(), good.begin() + 600), FIXTURE_PASS_KEY, "truncated"},
        {"cut in the record", Bytes(plain.begin(), plain.begin() + 700), "", "truncated"},
        {"unknown type", unknownType, "", "corrupt"},
    };
    for (const Case& c : cases) {
        // The case name makes the path, so no case can read the file of another.
        const std::string path = dir / (std::string(c.name) + ".foo");
        if (c.bytes) eng::FileSystem::Native().WriteAtomic(path, *c.bytes);
        const Dumped d = Dump(path, c.key);
        EXPECT_EQ(d.status, DUMP_FAILED) << c.name;
        EXPECT_EQ(d.json.at("file"), path) << c.name;
        EXPECT_EQ(d.json.at("error").at("kind"), c.kind) << c.name << ": " << d.text;
        EXPECT_FALSE(d.json.at("error").at("message").get<std::string>().empty()) << c.name;
        if (c.kind == "cannot-decrypt") {
            // One message covers a wrong key and damaged data, because decryption failing does not
            // tell which of them is to blame.
            EXPECT_EQ(d.json.at("error").at("message"), "cannot decrypt: wrong key or damaged file") << c.name;
        }
        // Just the file and the error: a failed dump must not print part of a record.
        EXPECT_EQ(d.json.size(), 2u) << c.name;
        if (c.bytes) {
            EXPECT_EQ(eng::FileSystem::Native().ReadAll(path), *c.bytes) << c.name;
        }
    }
    // Asking for a missing save must not create one.
    EXPECT_FALSE(eng::FileSystem::Native().Exists(dir / "missing.foo"));
}

TEST(SaveDump, AFolderIsNotAFile) {
    TempDir dir;
    // The path exists, so this must be told apart from "not-found".
    const Dumped d = Dump(dir.Path(), FIXTURE_PASS_KEY);
    EXPECT_EQ(d.status, DUMP_FAILED);
    EXPECT_EQ(d.json.at("error"), (nlohmann::json{{"kind", "not-a-file"}, {"message", "not a file"}}));
}

TEST(SaveDump, NullRecordsWrittenByAnotherToolPrintAsNullAndAreNamed) {
    // A plain save whose constellation dictionary holds a null record under
    // key 99, besides the 21 real ones: built from the fixture's own bytes.
    TempDir dir;
    eng::Log::SetStderrEnabled(false);
    SaveSettings settings;
    settings.dataDir = dir.Path();
    settings.useEncryption = false;
    SaveStore store(settings);
    store.Load();
    // Indexing adds the key with a null record. 99 and -4 lie outside the ids in use, so no real
    // record is replaced.
    store.GetUserSave().GetDictConstellationData()[99] = nullptr;
    store.GetUserSave().GetDictRewardData()[-4] = nullptr;
    ASSERT_TRUE(store.Save());
    eng::Log::SetStderrEnabled(true);

    const Dumped d = Dump(dir / "Save/GameData.foo", "");
    // Null records do not make the dump fail; the remaining records are still printed.
    EXPECT_EQ(d.status, 0) << d.text;
    // at() throws for an absent key, so the record has to be there as an explicit null, not left
    // out.
    EXPECT_EQ(d.json.at("userSave").at("constellations").at("99"), nullptr);
    EXPECT_EQ(d.json.at("userSave").at("constellations").at("3").at("isFound"), false);
    // The list is an array, so its order counts too: constellations come before rewards.
    EXPECT_EQ(d.json.at("unreadable"), (nlohmann::json{"constellations 99: no record", "rewards -4: no record"}));
}
