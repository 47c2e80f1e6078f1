/*
 * Pins the byte layout of UserSave and the rules for loading, upgrading and changing it.
 * PlainContent turns a save into bytes and ReadContent turns bytes back into a save, so a test can
 * compare whole records, patch a single byte or feed in hand-built input from ByteBuilder.
 * ReadFixture puts SecureFile in front of ReadContent to load stored files of versions 0, 1 and 2.
 * The later tests leave the bytes aside and drive the objects in memory: expiry of finds, changes
 * by key and the lines kept by the watcher.
 */
#include "game/save/UserSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "game/save/BinaryStream.h"
#include "game/save/SaveErrors.h"
#include "game/save/SecureFile.h"
#include "game/save/Serializers.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/Fixtures.h"

using namespace game;
using eng::calendar::FromCivil;
using testing_support::ByteBuilder;
using testing_support::Fixture;
using testing_support::FIXTURE_PASS_KEY;
using testing_support::FixtureContentV2;
using testing_support::Hex;
using testing_support::Qualified;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Plain content as the save writes it: storage version 0, then the record.
Bytes PlainContent(const UserSave& aSave) {
    BinaryWriter writer;
    // ReadContent takes this leading 0 off again before it reads the record, so the two helpers
    // must change together.
    writer.WriteInt32(0);
    SerializerClass<UserSave>::Write(writer, aSave);
    return writer.Release();
}

// The storage version has to be consumed first because the record starts right behind it. A wrong
// value only fails an EXPECT, so reading still goes on. Exceptions from the serializer pass
// through to the caller, which the element version check relies on.
std::shared_ptr<UserSave> ReadContent(const Bytes& aContent) {
    BinaryReader reader(aContent, &SaveRecordTypes());
    EXPECT_EQ(reader.ReadInt32(), 0);
    std::shared_ptr<UserSave> save;
    SerializerClass<UserSave>::Read(reader, save);
    return save;
}

// The pass key is handed over for plain and encrypted fixtures alike, so a test names only the
// file.
std::shared_ptr<UserSave> ReadFixture(const std::string& aName) {
    return ReadContent(SecureFile::ReadSecureFile(FIXTURE_PASS_KEY, Fixture(aName)));
}

// Builds the type header that stands before a dictionary's entry count. Its last int is the
// version of the element records, which a later test patches at byte 188.
ByteBuilder Table(const char* aType) {
    ByteBuilder b;
    b.I32(1).I32(0).Str(Qualified(aType)).I32(0);
    return b;
}

}  // namespace

TEST(UserSave, DefaultSaveHasTheDocumentedBytes) {
    ByteBuilder expected;
    expected.I32(0).Str(Qualified("UserSave")).I32(2).U8(0);
    expected.Raw(Table("ConstellationData").Bytes()).I32(21);
    // A constellation entry takes 4 + 4 + 8 + 1 + 1 = 18 bytes, so 21 of them fill 378 bytes, from
    // 196 up to 574.
    for (int key = 0; key < 21; ++key) expected.I32(key).I32(0).I64(0).U8(0).U8(0);
    expected.Raw(Table("CollectableData").Bytes()).I32(21);
    // One flag fewer than a constellation makes 17 bytes per entry, 357 in all.
    for (int key = 0; key < 21; ++key) expected.I32(key).I32(0).I64(0).U8(0);
    expected.U8(0).U8(0).U8(0).U8(0).U8(0).I32(0);
    expected.Raw(Table("RewardData").Bytes()).I32(5);
    for (int key = 0; key < 5; ++key) expected.I32(key).I32(0).I32(0);

    const Bytes content = PlainContent(UserSave());
    // A fatal check, because the indexed reads below go up to byte 1139 and must not run on
    // shorter content.
    ASSERT_EQ(content.size(), 1203u);
    EXPECT_EQ(Hex(content), Hex(expected));
    // Spot checks against the offsets of the layout table.
    EXPECT_EQ(content[4], 0x50);
    // The version follows 4 bytes of storage version, 1 length byte and a name of 0x50 = 80 bytes:
    // 4 + 1 + 80 = 85. Ints are stored low byte first, so this one byte shows the 2.
    EXPECT_EQ(content[85], 2);
    // Length of the ConstellationData name: the version ends at 89, one flag follows, then two
    // ints of the type header, and 90 + 8 = 98.
    EXPECT_EQ(content[98], 0x59);
    EXPECT_EQ(content[192], 21);
    // The constellation entries end at 574, and two more header ints lead to the next name length
    // at 582.
    EXPECT_EQ(content[582], 0x57);
    EXPECT_EQ(content[1052], 0x52);
    EXPECT_EQ(content[1139], 5);

    // The plain form adds 4 bytes to the 1203 of the content, the encrypted form 81.
    EXPECT_EQ(SecureFile::WriteSecureFile(false, "", content).size(), 1207u);
    EXPECT_EQ(SecureFile::WriteSecureFile(true, "k", content).size(), 1284u);
}

TEST(UserSave, ReadsAVersion2FileWrittenElsewhereAndWritesItBackByteForByte) {
    const auto save = ReadFixture("save_v2_encrypted.foo");
    EXPECT_EQ(save->LoadedVersion(), 2);
    EXPECT_TRUE(save->SetupCompleted());
    EXPECT_TRUE(save->TutoAlreadyShown());
    EXPECT_TRUE(save->SmallContestDescriptionShown());
    EXPECT_TRUE(save->BigContestDescriptionShown());
    EXPECT_TRUE(save->BigContestCompleted());
    EXPECT_TRUE(save->ContestFirstAccessShown());
    EXPECT_EQ(save->ContestChance(), 3);
    // Key 2 is found and new, key 16 found but no longer new, and key 3 not found, so a mix-up of
    // the two flags or of neighbouring keys would show.
    const auto& constellations = save->GetDictConstellationData();
    EXPECT_EQ(constellations.at(2)->revealTime, FromCivil(2026, 12, 20, 18));
    EXPECT_TRUE(constellations.at(2)->isFound);
    EXPECT_TRUE(constellations.at(2)->isNew);
    EXPECT_TRUE(constellations.at(16)->isFound);
    EXPECT_FALSE(constellations.at(16)->isNew);
    EXPECT_FALSE(constellations.at(3)->isFound);
    EXPECT_TRUE(save->GetDictCollectableData().at(5)->isInCooldown);
    EXPECT_EQ(save->GetDictCollectableData().at(5)->generateTime, FromCivil(2026, 12, 23, 18));
    EXPECT_TRUE(save->RewardIsOpen(1));
    EXPECT_FALSE(save->RewardIsOpen(0));

    // Equal bytes prove more than the getters above: a field that was read wrongly or dropped on
    // loading would differ here, even without a getter check.
    EXPECT_EQ(Hex(PlainContent(*save)), Hex(FixtureContentV2()));
}

TEST(UserSave, Version1IsUpgradedByItsRules) {
    const auto save = ReadFixture("save_v1_plain.foo");
    EXPECT_EQ(save->LoadedVersion(), 1);
    EXPECT_TRUE(save->SetupCompleted());
    EXPECT_FALSE(save->TutoAlreadyShown());
    EXPECT_TRUE(save->SmallContestDescriptionShown());
    EXPECT_FALSE(save->BigContestDescriptionShown());
    EXPECT_TRUE(save->BigContestCompleted());
    // The upgrade from version 1 clears the finds in every constellation record, while the flags
    // above and the collectables below survive.
    for (const auto& [key, data] : save->GetDictConstellationData()) {
        EXPECT_EQ(data->revealTime, 0) << key;
        EXPECT_FALSE(data->isFound || data->isNew) << key;
    }
    EXPECT_TRUE(save->GetDictCollectableData().at(5)->isInCooldown);  // collectables are kept
    EXPECT_FALSE(save->ContestFirstAccessShown());
    EXPECT_EQ(save->ContestChance(), 0);
    EXPECT_EQ(save->GetDictRewardData().size(), 5u);
    EXPECT_EQ(PlainContent(*save).size(), 1203u);  // written back as a complete version 2
}

TEST(UserSave, Version0KeepsItsFindsAndTakesTheDefaultsOfLaterFields) {
    const auto save = ReadFixture("save_v0_encrypted.foo");
    EXPECT_EQ(save->LoadedVersion(), 0);
    EXPECT_TRUE(save->SetupCompleted());
    EXPECT_TRUE(save->TutoAlreadyShown());
    // Unlike version 1, a version 0 file does not lose its finds on loading.
    EXPECT_TRUE(save->GetDictConstellationData().at(2)->isFound);
    EXPECT_FALSE(save->SmallContestDescriptionShown());
    EXPECT_FALSE(save->BigContestDescriptionShown());
    EXPECT_FALSE(save->BigContestCompleted());
    EXPECT_FALSE(save->ContestFirstAccessShown());
    EXPECT_EQ(save->ContestChance(), 0);
    ASSERT_EQ(save->GetDictRewardData().size(), 5u);
    EXPECT_FALSE(save->RewardIsOpen(1));
}

TEST(UserSave, UnknownVersionsReadNothingAndIncompleteDictionariesAreFilled) {
    Bytes future = PlainContent(UserSave());
    // Byte 85 is the low byte of the version, so the record now claims version 3 while the bytes
    // behind it keep their version 2 layout.
    future[85] = 3;
    future[89] = 1;  // would be mSetupCompleted in version 2
    const auto save = ReadContent(future);
    EXPECT_EQ(save->LoadedVersion(), 3);
    EXPECT_FALSE(save->SetupCompleted());
    // The dictionary is still complete, so the save falls back on the default records when it
    // reads no fields.
    EXPECT_EQ(save->GetDictConstellationData().size(), 21u);

    // Only keys 1 and 30, one of them null: every key 0 to 20 holds a record afterwards.
    const Bytes sparse = ByteBuilder()
                             .I32(0).Str(Qualified("UserSave")).I32(0).U8(1)
                             .Raw(Table("ConstellationData").Bytes()).I32(2)
                             .I32(1).I32(-1)
                             .I32(30).I32(0).I64(5).U8(1).U8(0)
                             .I32(0).I32(0)  // no collectables
                             .U8(0)
                             .Bytes();
    // The file gives key 1 as null (-1) and leaves out the other keys below 21, so both kinds of
    // gap have to be filled. Key 30 lies outside the range and comes on top.
    const auto filled = ReadContent(sparse);
    const auto& constellations = filled->GetDictConstellationData();
    for (int key = 0; key < 21; ++key) ASSERT_NE(constellations.at(key), nullptr) << key;
    EXPECT_TRUE(constellations.at(30)->isFound);  // an unknown key is kept, not lost
    EXPECT_EQ(filled->GetDictCollectableData().size(), 21u);
    EXPECT_EQ(filled->GetDictRewardData().size(), 5u);

    // Element records have only version 0: another one cannot be read safely.
    Bytes element = PlainContent(UserSave());
    // Byte 188 is the element version in the first type header: the name length sits at 98, the
    // 0x59 = 89 name bytes run from 99 to 187, and the version comes next.
    element[188] = 1;
    EXPECT_THROW(ReadContent(element), SerializationException);
}

TEST(UserSave, FindsExpireEightCalendarMonthsLater) {
    // The date is chosen for its clamping: eight months after 28, 29 or 30 June all land on 28
    // February, as 2027 is no leap year.
    const eng::Ticks now = FromCivil(2027, 2, 28, 12);
    struct Case {
        const char* name;
        eng::Ticks revealTime;
        bool kept;
    };
    // A find is kept while its reveal time plus eight months is not before now. For 30 June 13:00
    // the limit is 28 February 13:00, an hour after now, so it stays; for 11:00 it is an hour
    // before now, so it goes. The exact hit is kept and one tick less is not.
    const Case cases[] = {
        {"8 months and 1 day ago", FromCivil(2026, 6, 27, 12), false},
        {"7 months ago", FromCivil(2026, 7, 28, 12), true},
        {"exactly 8 months ago", FromCivil(2026, 6, 28, 12), true},
        {"8 months and a tick ago", FromCivil(2026, 6, 28, 12) - 1, false},
        {"30 June clamped to 28 February, later in the day", FromCivil(2026, 6, 30, 13), true},
        {"30 June clamped to 28 February, earlier in the day", FromCivil(2026, 6, 30, 11), false},
        {"in the future", FromCivil(2030, 1, 1), true},
        {"beyond the calendar", eng::MAX_TICKS + 5, true},
    };
    for (const Case& c : cases) {
        UserSave save;
        // The reference stays bound to this record across ValidateExpiration, so the checks see an
        // expiry only if the record is cleared in place and not replaced by another one.
        auto& data = *save.GetDictConstellationData().at(4);
        data = ConstellationData();
        data.revealTime = c.revealTime;
        data.isFound = data.isNew = true;
        save.ValidateExpiration(now);
        EXPECT_EQ(data.isFound, c.kept) << c.name;
        EXPECT_EQ(data.isNew, c.kept) << c.name;
        EXPECT_EQ(data.revealTime, c.kept ? c.revealTime : 0) << c.name;
    }

    UserSave never;  // revealTime 0 is not touched, even with its flags set
    never.GetDictConstellationData().at(0)->isFound = true;
    never.ValidateExpiration(now);
    EXPECT_TRUE(never.GetDictConstellationData().at(0)->isFound);

    // The overload that takes a Clock has to reach the same result as the one that takes ticks.
    eng::Clock clock;
    clock.Set(now);
    UserSave viaClock;
    viaClock.GetDictConstellationData().at(1)->revealTime = FromCivil(2020, 1, 1);
    viaClock.GetDictConstellationData().at(1)->isFound = true;
    viaClock.ValidateExpiration(clock);
    EXPECT_FALSE(viaClock.GetDictConstellationData().at(1)->isFound);
}

TEST(UserSave, OperationsChangeExistingKeysOnly) {
    UserSave save;
    EXPECT_FALSE(save.HasANewConstellation());
    // Keys run from 0 to 20, so 20 is the last that can change. The call with 21 must not add an
    // entry.
    save.SetDictConstellationNewState(20, true);
    save.SetDictConstellationNewState(21, true);  // Last is no key
    EXPECT_TRUE(save.HasANewConstellation());
    EXPECT_EQ(save.GetDictConstellationData().count(21), 0u);

    auto found = std::make_shared<ConstellationData>();
    found->isFound = true;
    found->revealTime = 99;
    save.SetDictConstellationData(7, found);
    // A null record is ignored and the old one stays, so a lookup by a valid key never yields null
    // here.
    save.SetDictConstellationData(8, nullptr);
    save.SetDictConstellationData(40, found);
    // The pointers are equal: the dictionary holds the caller's own object and not a copy, so
    // later changes through found would show in the save.
    EXPECT_EQ(save.GetDictConstellationData().at(7), found);
    EXPECT_NE(save.GetDictConstellationData().at(8), nullptr);
    EXPECT_EQ(save.GetDictConstellationData().count(40), 0u);

    save.SetDictCollectableData(3, true, 1234);
    save.SetDictCollectableData(-1, true, 1);
    EXPECT_TRUE(save.GetDictCollectableData().at(3)->isInCooldown);
    EXPECT_EQ(save.GetDictCollectableData().at(3)->generateTime, 1234);
    EXPECT_EQ(save.GetDictCollectableData().size(), 21u);

    save.RewardState(4, RewardData::STATE_OPENED);
    // Rewards have keys 0 to 4. Setting 5 does nothing, and asking for it answers false instead of
    // failing.
    save.RewardState(5, RewardData::STATE_OPENED);
    EXPECT_TRUE(save.RewardIsOpen(4));
    EXPECT_FALSE(save.RewardIsOpen(5));
    // State 1 does not count as open, so a reward can be closed again by setting another state.
    save.RewardState(4, 1);
    EXPECT_FALSE(save.RewardIsOpen(4));

    // A default save has no tutorial steps, so even key 0 is missing and the call leaves the
    // dictionary empty.
    save.SetDictTutorialStep(0, true);
    EXPECT_TRUE(save.GetDictTutorialStep().empty());

    // The reset reaches only the constellations; the cooldown of collectable 3, set above, must
    // survive it.
    save.ResetAllContellations();
    EXPECT_FALSE(save.HasANewConstellation());
    EXPECT_FALSE(save.GetDictConstellationData().at(7)->isFound);
    EXPECT_EQ(save.GetDictConstellationData().at(7)->revealTime, 0);
    EXPECT_TRUE(save.GetDictCollectableData().at(3)->isInCooldown);
}

TEST(DataSaveWatcher, ComparesSavedAndCurrentValues) {
    DataSaveWatcher watcher("Title");
    watcher.WatchFields("a", "1", ETypeWatcher::InGame);  // nothing stored yet: no line
    watcher.WatchFields("a", "1", ETypeWatcher::Saved);
    watcher.WatchFields("a", "2", ETypeWatcher::InGame);
    // The value in brackets is the saved one and the value behind it the one just passed. Saving
    // "1" gives the first line, and the later "2" is compared with that stored "1".
    EXPECT_EQ(watcher.GetWatchList(), (std::vector<std::string>{"Title", "a = (1) 1", "a = (1) 2"}));
    watcher.Clear();
    EXPECT_EQ(watcher.GetWatchList(), std::vector<std::string>{"Title"});

    UserSave save;  // the user save records no lines
    save.Watcher(ETypeWatcher::InGame);
    EXPECT_EQ(save.GetWatchList(), std::vector<std::string>{"UserSave"});
}
