#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"
#include "game/base/EnumMapper.h"

namespace {

// The enumeration as it stands "now"; each case sets it, as if the code had
// changed since the asset was authored.
enum class Key { A = 0, B = 1, C = 2 };
std::vector<Key> gKeys;

}  // namespace

template <>
struct game::EnumValues<Key> {
    static std::vector<Key> Get() { return gKeys; }
};

namespace {

class NumberMap : public game::EnumMapper<Key, int> {};

struct Slot {
    std::string m_Name;
    static void Describe(eng::Fields<Slot>& f) { f.Field("m_Name", &Slot::m_Name); }
};
class SlotMap : public game::EnumMapper<Key, Slot> {};

class EnumMapperTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::ComponentRegistry::Get().RegisterDataAsset<NumberMap>("TestNumberMap");
        eng::ComponentRegistry::Get().RegisterDataAsset<SlotMap>("TestSlotMap");
    }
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
        for (std::size_t i = 0; i < c.alignedKeys.size(); ++i)
            EXPECT_EQ(map[c.alignedKeys[i]], c.alignedValues[i]) << c.what;
    }
}

TEST_F(EnumMapperTest, AKeyOutsideTheEnumerationIsAFailure) {
    gKeys = {Key::A, Key::B};
    const NumberMap& map = Load("[0, 1]", "[10, 20]");
    EXPECT_FALSE(map.Contains(Key::C));
    EXPECT_THROW(map[Key::C], std::out_of_range);
}

TEST_F(EnumMapperTest, AKeyListedTwiceIsAContentError) {
    gKeys = {Key::A, Key::B};
    try {
        Load("[0, 1, 0]", "[1, 2, 3]");
        FAIL() << "no error";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("data/Numbers.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("the key 0 is listed twice"), std::string::npos) << e.what();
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

}  // namespace
