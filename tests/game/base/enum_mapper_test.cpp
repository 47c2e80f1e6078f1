/*
 * Checks how a map asset keyed by an enumeration, authored as one list of keys and one of values,
 * is brought in line with that enumeration while it loads. The tests put the enumeration's current
 * values in gKeys, load JSON text through the fixture's Content and compare the resulting lists,
 * the lookups, the log or the error. gKeys reaches the map through the EnumValues specialization,
 * so it has to be set before the load. The names used in JSON and in messages come from EnumNames
 * and stay the same throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "game/base/EnumMapper.h"
#include "game/sky/StationMap.h"
#include "game/GameModule.h"
#include "tests/game/LogCapture.h"

namespace {

// The enumeration as it stands "now"; each case sets it, as if the code had
// changed since the asset was authored.
enum class Key { A = 0, B = 1, C = 2 };
// Shared by all tests of the suite and not reset between them, so each test sets it before its
// first load.
std::vector<Key> gKeys;

}  // namespace

// The specializations stand outside the unnamed namespaces because a specialization must be
// declared in a namespace that encloses its template. They also come before the map classes, since
// one declared after its first implicit use would be ill-formed.
template <>
struct game::EnumValues<Key> {
    static std::vector<Key> Get() { return gKeys; }
};

template <>
struct eng::EnumNames<Key> {
    static const std::vector<std::string_view>& Get() {
        // Names go by position, so index 0 names Key::A. The views point at string literals, which
        // live as long as the program.
        static const std::vector<std::string_view> names{"A", "B", "C"};
        return names;
    }
};

namespace {

class NumberMap : public game::EnumMapper<Key, int> {};
class CompleteNumberMap : public game::EnumMapper<Key, int> {
public:
    // Turns a key without a value from an entry filled with a default into an error at load.
    bool RequiresEveryKey() const override { return true; }
};

// A value type with a described field, so that the values are read from JSON objects instead of
// plain numbers.
struct Slot {
    std::string m_Name;
    static void Describe(eng::Fields<Slot>& f) { f.Field("m_Name", &Slot::m_Name); }
};
class SlotMap : public game::EnumMapper<Key, Slot> {};

class EnumMapperTest : public ::testing::Test {
protected:
    // Runs once for the suite, as the registry is reached through a static Get() and outlives each
    // test's fixture. The names given here must match the "type" strings in the JSON below.
    static void SetUpTestSuite() {
        eng::ComponentRegistry::Get().RegisterDataAsset<NumberMap>("TestNumberMap");
        eng::ComponentRegistry::Get().RegisterDataAsset<SlotMap>("TestSlotMap");
        eng::ComponentRegistry::Get().RegisterDataAsset<CompleteNumberMap>("TestCompleteNumberMap");
    }
    // Both arguments are pasted in as JSON text, so they must be complete arrays. The cast is
    // unchecked and holds because the text names the type registered for NumberMap.
    const NumberMap& Load(const std::string& aKeys, const std::string& aValues) {
        const std::string json =
            R"({"type": "TestNumberMap", "m_SerializedT": )" + aKeys + R"(, "m_SerializedU": )" + aValues + "}";
        return static_cast<const NumberMap&>(content.AddData("data/Numbers", json));
    }
    eng::Content content;
};

TEST_F(EnumMapperTest, ListsAreAlignedWithTheEnumerationWhenTheAssetLoads) {
    using K = std::vector<Key>;
    using V = std::vector<int>;
    // Keys and values pair up by position. With keys [0, 2], values [10, 30] and the enumeration
    // A, B, C, the missing B is put between A and C with the value 0, giving 10, 0, 30. Surplus
    // values are cut off, and a key left without a value gets 0.
    const struct {
        const char* what;
        K enumeration;
        std::string keys, values;
        K alignedKeys;
        V alignedValues;
    } cases[] = {
        {"a value added at the end", {Key::A, Key::B, Key::C}, "[0, 1]", "[10, 20]", {Key::A, Key::B, Key::C}, {10, 20, 0}},
        {"a value added in the middle", {Key::A, Key::B, Key::C}, "[0, 2]", "[10, 30]", {Key::A, Key::B, Key::C},
         {10, 0, 30}},
        {"a value removed", {Key::A, Key::C}, "[0, 1, 2]", "[10, 20, 30]", {Key::A, Key::C}, {10, 30}},
        {"more values than keys", {Key::A, Key::B}, "[0, 1]", "[10, 20, 30]", {Key::A, Key::B}, {10, 20}},
        {"fewer values than keys", {Key::A, Key::B}, "[0, 1]", "[10]", {Key::A, Key::B}, {10, 0}},
        {"the author's order kept", {Key::A, Key::B}, "[1, 0]", "[20, 10]", {Key::B, Key::A}, {20, 10}},
        {"nothing authored", {Key::A, Key::B}, "[]", "[]", {Key::A, Key::B}, {0, 0}},
    };
    for (const auto& c : cases) {
        gKeys = c.enumeration;
        const NumberMap& map = Load(c.keys, c.values);
        EXPECT_EQ(map.Keys(), c.alignedKeys) << c.what;
        EXPECT_EQ(map.Values(), c.alignedValues) << c.what;
        // Lookup by key has to agree with the lists even where the authored order differs from the
        // enumeration: with B, A and 20, 10, map[Key::A] is 10.
        for (std::size_t i = 0; i < c.alignedKeys.size(); ++i)
            EXPECT_EQ(map[c.alignedKeys[i]], c.alignedValues[i]) << c.what;
    }
}

TEST_F(EnumMapperTest, AKeyOutsideTheEnumerationIsAFailure) {
    gKeys = {Key::A, Key::B};
    const NumberMap& map = Load("[0, 1]", "[10, 20]");
    EXPECT_FALSE(map.Contains(Key::C));
    // A lookup outside the enumeration throws and does not fall back to a default value.
    EXPECT_THROW(map[Key::C], std::out_of_range);
}

TEST_F(EnumMapperTest, AKeyListedTwiceIsAContentError) {
    gKeys = {Key::A, Key::B};
    // Caught by hand because the message is checked too: it must name the file, and it names the
    // key as A although the asset lists it as the number 0.
    try {
        Load("[0, 1, 0]", "[1, 2, 3]");
        FAIL() << "no error";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("data/Numbers.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("the key A is listed twice"), std::string::npos) << e.what();
    }
}

TEST_F(EnumMapperTest, RecordValuesAreReadWithTheirFields) {
    gKeys = {Key::A, Key::B, Key::C};
    const auto& map = static_cast<const SlotMap&>(content.AddData(
        "data/Slots", R"({"type": "TestSlotMap", "m_SerializedT": [0, 2], "m_SerializedU": [{"m_Name": "a"}, {"m_Name": "c"}]})"));
    EXPECT_EQ(map[Key::A].m_Name, "a");
    EXPECT_EQ(map[Key::B].m_Name, "");  // added by the alignment: empty until authored
    EXPECT_EQ(map[Key::C].m_Name, "c");
}

TEST_F(EnumMapperTest, UnknownNamesAndNumbersAreDroppedWithOneWarningAndTheRestStaysAligned) {
    gKeys = {Key::A, Key::B, Key::C};
    gametest::LogCapture log(true);
    // Keys may be names or numbers. "Gone" and 7 match nothing and take their values 20 and 40
    // with them, so B still gets 50, the value in its own position.
    const NumberMap& map = Load(R"(["A", "Gone", "C", 7, "B"])", "[10, 20, 30, 40, 50]");
    EXPECT_EQ(map.Keys(), (std::vector<Key>{Key::A, Key::C, Key::B}));
    EXPECT_EQ(map.Values(), (std::vector<int>{10, 30, 50}));
    const std::vector<std::string> lines = log.Texts();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("data/Numbers"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("dropped the keys 'Gone', 7"), std::string::npos) << lines[0];
}

TEST_F(EnumMapperTest, AMapThatMustBeCompleteFailsToLoadWithoutEveryKey) {
    gKeys = {Key::A, Key::B, Key::C};
    const auto load = [&](const std::string& aKeys, const std::string& aValues) {
        content.AddData("data/Complete", R"({"type": "TestCompleteNumberMap", "m_SerializedT": )" + aKeys +
                                             R"(, "m_SerializedU": )" + aValues + "}");
    };
    try {
        load(R"(["A", "C"])", "[1, 3]");
        FAIL() << "no error";
    } catch (const eng::ContentError& e) {
        // The file's root is the place: one colon after the file's name.
        EXPECT_NE(std::string(e.what()).find("Complete.json: no value for the keys B"), std::string::npos) << e.what();
    }
    // Completeness does not depend on order: all three keys are present, only reversed.
    EXPECT_NO_THROW(load(R"(["C", "B", "A"])", "[3, 2, 1]"));

    // The game's own station map is one of them.
    game::RegisterGameTypes();
    // Builds eight quoted names "station1" to "station8" and as many nulls, with a comma before
    // each entry except the first. StationMap is known to the registry only after
    // RegisterGameTypes.
    std::string stations, values;
    for (int i = 1; i <= 8; ++i) {
        stations += std::string(i > 1 ? ", " : "") + "\"station" + std::to_string(i) + "\"";
        values += std::string(i > 1 ? ", " : "") + "null";
    }
    EXPECT_THROW(content.AddData("data/Stations", R"({"type": "StationMap", "m_SerializedT": [)" + stations +
                                                      R"(], "m_SerializedU": [)" + values + "]}"),
                 eng::ContentError);
}

}  // namespace
