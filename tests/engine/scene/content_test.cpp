/*
 * Checks how JSON content becomes typed objects, and how mistakes in it are reported. Small test
 * types describe their fields and are registered by name; Content takes templates and data assets
 * as text or loads them from a folder, Validate checks what they name, and World::Instantiate
 * makes copies with their references resolved. The registry is shared by the whole process and
 * must know a type before content naming it is used, so the fixture and the folder tests register
 * first. Failures arrive as ContentError, and the tests compare parts of its message, so a change
 * of wording there shows here.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/world/World.h"
#include "engine/math/Color.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "engine/scene/Fields.h"

#include <nlohmann/json.hpp>

namespace {

// EnumNames<EMood> below pairs names with these values by position, so both lists must keep the
// same order.
enum class EMood { Calm, Happy, Grumpy };

// Neither a component nor an asset and never registered: its own Describe is enough for it to be
// read as an element of Palette::tints.
struct Tint {
    eng::Color color;
    float weight = 0;
    static void Describe(eng::Fields<Tint>& f) {
        f.Field("color", &Tint::color);
        f.Field("weight", &Tint::weight);
    }
};

// loadedCount is not described, so JSON cannot set it. It is worked out in OnAfterLoad, which must
// run once tints is filled, or the count would stay 0.
struct Palette : eng::DataAsset {
    std::vector<Tint> tints;
    int loadedCount = 0;
    void OnAfterLoad() override { loadedCount = static_cast<int>(tints.size()); }
    static void Describe(eng::Fields<Palette>& f) { f.Field("tints", &Palette::tints); }
};

// Registered as TestBase, yet the message for a missing component calls it Base, its C++ name.
struct Base : eng::Component {
    std::string m_Label;
    static void Describe(eng::Fields<Base>& f) { f.Field("m_Label", &Base::m_Label); }
};

// Has one field of each kind that the reader must handle. The Ref fields point into the copy that
// the component belongs to, while the two plain pointers lead to a palette and a template owned by
// Content, which must therefore outlive the copies.
struct Holder : Base {
    int m_Count = 0;
    EMood m_Mood = EMood::Calm;
    eng::Vector3 m_Offset;
    eng::Ref<eng::SceneObject> m_Target;
    eng::Ref<Base> m_Other;
    std::vector<eng::Ref<eng::SceneObject>> m_List;
    const Palette* m_Palette = nullptr;
    const eng::Template* m_Spawn = nullptr;
    static void Describe(eng::Fields<Holder>& f) {
        // Brings in m_Label; without it the label in PANEL would be an unknown field of
        // TestHolder.
        f.Inherit<Base>();
        f.Field("m_Count", &Holder::m_Count);
        f.Field("m_Mood", &Holder::m_Mood);
        f.Field("m_Offset", &Holder::m_Offset);
        f.Field("m_Target", &Holder::m_Target);
        f.Field("m_Other", &Holder::m_Other);
        f.Field("m_List", &Holder::m_List);
        f.Field("m_Palette", &Holder::m_Palette);
        f.Field("m_Spawn", &Holder::m_Spawn);
    }
};

// Runs before every fixture test and again in the folder tests, all on one registry, so
// registering a type twice must do no harm.
void RegisterTypes() {
    auto& registry = eng::ComponentRegistry::Get();
    registry.Register<Base>("TestBase");
    registry.Register<Holder>("TestHolder");
    registry.RegisterDataAsset<Palette>("TestPalette");
}

// The green byte 80 is 128 in decimal, which the test below expects as 128 / 255.
constexpr const char* PALETTE = R"({"type": "TestPalette", "tints": [{"color": "#FF8000", "weight": 0.5}]})";

// Object references are paths from the panel's own root, such as Inner/Leaf. m_Other names an
// object too, but its type makes the reader look for a Base on it. Palette and spawn are named by
// their content paths.
constexpr const char* PANEL = R"({
  "name": "Panel",
  "components": [{"type": "TestHolder", "m_Label": "hello", "m_Count": 3, "m_Mood": "Grumpy",
                  "m_Offset": [1, 2, 3], "m_Target": "Inner/Leaf", "m_Other": "Inner",
                  "m_List": ["", "Inner"], "m_Palette": "data/palette", "m_Spawn": "templates/leaf"}],
  "children": [{"name": "Inner", "active": false, "components": [{"type": "TestBase"}],
                "children": [{"name": "Leaf", "position": [0, 1, 0]}]}]
})";

}  // namespace

// The unnamed namespace is closed around this because a specialisation of a template in eng has to
// stand in a namespace that encloses eng.
template <>
struct eng::EnumNames<EMood> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"Calm", "Happy", "Grumpy"};
        return names;
    }
};

namespace {

// gtest makes a new fixture for each test, so content starts empty every time, although the
// registry does not.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        content.AddTemplate("templates/leaf", R"({"name": "Leaf"})");
        content.AddData("data/palette", PALETTE);
        content.AddTemplate("templates/panel", PANEL);
    }
    // Gives the message of the first error, whether it comes while the template is added or only
    // when Validate checks its references. Without an error it gives an empty text, which the
    // caller's searches then fail on.
    std::string ErrorOf(const char* aJson) {
        try {
            content.AddTemplate("templates/bad", aJson);
            content.Validate();
        } catch (const eng::ContentError& e) {
            return e.what();
        }
        return "";
    }
    eng::Content content;
};

// Makes two copies of one template to show what is shared and what is not: both point to the same
// palette and spawn template, but their object references lead into their own children.
TEST_F(ContentTest, FieldsAndReferencesResolvePerCopy) {
    eng::World world(eng::WorldOptions{&content});
    const eng::Template* panel = content.FindTemplate("templates/panel");
    eng::SceneObject* first = world.Instantiate(*panel);
    eng::SceneObject* second = world.Instantiate(*panel);
    for (eng::SceneObject* copy : {first, second}) {
        auto* holder = copy->GetComponent<Holder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->m_Label, "hello");
        EXPECT_EQ(holder->m_Count, 3);
        EXPECT_EQ(holder->m_Mood, EMood::Grumpy);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(holder->m_Offset, (eng::Vector3{1, 2, 3}));
        EXPECT_EQ(holder->m_Target.Get(), copy->Find("Inner/Leaf"));
        EXPECT_EQ(holder->m_Other.Get(), copy->Find("Inner")->GetComponent<Base>());
        ASSERT_EQ(holder->m_List.size(), 2u);
        EXPECT_EQ(holder->m_List[0].Get(), copy);
        EXPECT_EQ(holder->m_Palette, content.FindData("data/palette"));
        // The single tint was counted, so OnAfterLoad ran after the fields were read.
        EXPECT_EQ(holder->m_Palette->loadedCount, 1);
        EXPECT_FLOAT_EQ(holder->m_Palette->tints[0].color.g, 128 / 255.0f);
        EXPECT_EQ(holder->m_Spawn, content.FindTemplate("templates/leaf"));
        EXPECT_FALSE(copy->Find("Inner")->IsActiveSelf());
    }
    // Had references been resolved once for the template, both copies would lead to the same leaf.
    EXPECT_NE(first->Find("Inner/Leaf"), second->Find("Inner/Leaf"));
}

TEST_F(ContentTest, TemplatesCanBeInspectedWithoutInstantiating) {
    const eng::TemplateNode& root = content.FindTemplate("templates/panel")->Root();
    EXPECT_EQ(root.name, "Panel");
    ASSERT_NE(root.Find("Inner/Leaf"), nullptr);
    const eng::TemplateComponent* holder = root.FindComponent("TestHolder");
    ASSERT_NE(holder, nullptr);
    // ReadTemplateField reads the value from the template's data, with no component made, and
    // returns an optional: a field that is not there gives an empty one, not an error.
    EXPECT_EQ(eng::ReadTemplateField<int>(*holder, "m_Count", content), 3);
    EXPECT_EQ(eng::ReadTemplateField<std::string>(*holder, "m_Label", content), "hello");
    EXPECT_FALSE(eng::ReadTemplateField<int>(*holder, "m_Missing", content).has_value());
}

TEST_F(ContentTest, MistakesNameTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Places are written as a path through the JSON with indices from 0, so /children/0/layer is
    // the layer of the first child. Text that does not parse has no such path and gets line and
    // column: in the third line of that case the stray comma is the 16th character.
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "Nope"}]})", ":/components/0: unknown component type 'Nope'"},
        {R"({"name": "X", "components": [{"type": "TestHolder", "m_Typo": 1}]})",
         ":/components/0/m_Typo: unknown field 'm_Typo' of TestHolder"},
        {R"({"name": "X", "components": [{"type": "TestHolder", "m_Count": "three"}]})",
         ":/components/0/m_Count: expected a whole number, found string"},
        {R"({"name": "X", "components": [{"type": "TestHolder", "m_Mood": "Sleepy"}]})",
         ":/components/0/m_Mood: unknown value 'Sleepy'"},
        {R"({"name": "X", "components": [{"type": "TestHolder", "m_Target": "Nowhere"}]})",
         "reference 'Nowhere' names no object of the template"},
        {R"({"name": "X", "components": [{"type": "TestHolder", "m_Other": "Y"}], "children": [{"name": "Y"}]})",
         "reference 'Y' has no component Base"},
        {R"({"name": "X", "components": [{"type": "TestHolder", "m_Palette": "data/none"}]})",
         "no data asset 'data/none'"},
        {R"({"name": "X", "children": [{"name": "Y", "layer": 40}]})", ":/children/0/layer: expected a layer number"},
        {R"({"name": "X", "colour": 1})", ":/colour: unknown key 'colour' of an object"},
        {"{\n  \"name\": \"X\",\n  \"children\": [,]\n}", "bad.json:3:16: syntax error"},
        {R"({"name": "X", "position": [1e999, 0, 0]})", "bad.json: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.json);
        // The file is looked for apart from the rest, since some expected texts hold only the
        // problem.
        EXPECT_NE(error.find("templates/bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
    }
    // A mistake at a file's root names the file and the problem, with one colon between.
    try {
        content.AddData("data/untyped", R"({"tints": []})");
        // Reached only when nothing was thrown; without it the test would pass in silence.
        ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
        EXPECT_STREQ(e.what(), "data/untyped.json: a data asset needs a \"type\"");
    }
}

// Content is keyed by its path without the extension: a template in a subfolder keeps the folder,
// and a scene goes by its file name alone.
TEST(ContentFolder, LoadsEveryKindAndReportsAMissingFolder) {
    RegisterTypes();
    namespace fs = std::filesystem;
    // The process number keeps runs at the same time apart, and the folder is cleared first in
    // case an earlier run left it behind.
    const fs::path root = fs::temp_directory_path() / ("skyhunt-content-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "templates" / "ui");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "data");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before Load reads them. The template has no name of its own and takes that of its
    // file.
    std::ofstream(root / "templates" / "ui" / "leaf.json") << R"({"components": [{"type": "TestBase"}]})";
    std::ofstream(root / "scenes" / "Main.json") << R"({"objects": [{"name": "A"}, {"name": "B"}]})";
    std::ofstream(root / "data" / "palette.json") << PALETTE;
    auto content = eng::Content::Load(root);
    ASSERT_NE(content->FindTemplate("templates/ui/leaf"), nullptr);
    EXPECT_EQ(content->FindTemplate("templates/ui/leaf")->Name(), "leaf");
    EXPECT_EQ(content->FindScene("Main")->Roots().size(), 2u);
    EXPECT_NE(content->Data<Palette>("data/palette"), nullptr);
    EXPECT_EQ(content->ReadText("../etc/passwd"), std::nullopt);
    fs::remove_all(root);
    EXPECT_THROW(eng::Content::Load(root), eng::ContentError);
}

}  // namespace

// Uses the fixture only for the registered types; each case fills a Content of its own. The chain
// ends with the template it began with, so the message shows the whole circle.
TEST_F(ContentTest, TemplatesThatSpawnThemselvesAreRefusedWithTheChain) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> templates;  // path, the template it spawns
        std::string chain;
    } cases[] = {
        {"itself", {{"templates/a", "templates/a"}}, "templates/a -> templates/a"},
        {"through two others",
         {{"templates/a", "templates/b"}, {"templates/b", "templates/c"}, {"templates/c", "templates/a"}},
         "templates/a -> templates/b -> templates/c -> templates/a"},
    };
    // In the longer case a template names one that is added later. That is allowed, as spawn
    // references are checked in Validate, once everything is there.
    for (const auto& c : cases) {
        eng::Content local;
        for (const auto& [path, spawn] : c.templates)
            local.AddTemplate(path, R"({"components": [{"type": "TestHolder", "m_Spawn": ")" + spawn + R"("}]})");
        try {
            local.Validate();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const eng::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("templates that spawn themselves without end: " + c.chain),
                      std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // A template named by many is no cycle.
    eng::Content shared;
    shared.AddTemplate("templates/leaf", R"({"name": "Leaf"})");
    // Two templates lead to the same leaf, which must not be taken for a return to a template
    // already on the chain.
    for (const char* path : {"templates/x", "templates/y"})
        shared.AddTemplate(path, R"({"components": [{"type": "TestHolder", "m_Spawn": "templates/leaf"}]})");
    EXPECT_NO_THROW(shared.Validate());
}

TEST_F(ContentTest, DeepNestingIsAClearErrorNotACrash) {
    // Wraps a leaf in aDepth objects, which gives aDepth + 1 levels.
    const auto nested = [](int aDepth) {
        std::string json;
        for (int i = 0; i < aDepth; ++i) json += R"({"name": "N", "children": [)";
        json += R"({"name": "Leaf"})";
        for (int i = 0; i < aDepth; ++i) json += "]}";
        return json;
    };
    // MAX_TEMPLATE_DEPTH - 1 objects and the leaf make exactly the deepest nesting allowed.
    EXPECT_NO_THROW(content.AddTemplate("templates/fine", nested(eng::Content::MAX_TEMPLATE_DEPTH - 1)));
    try {
        // 20001 levels are far past the limit, so a reader that first went all the way down could
        // run out of stack before it reported anything.
        content.AddTemplate("templates/deep", nested(20000));
        FAIL() << "no error";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("objects nested more than 100 levels deep"), std::string::npos) << e.what();
    }
}

TEST(ContentFolder, TheFallbackLanguageIsRequired) {
    RegisterTypes();
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("skyhunt-content-loc-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "loc");
    // The test above loads a folder without loc, so en.json is required only once a loc folder is
    // there.
    std::ofstream(root / "loc" / "fr.json") << R"({"language": "Français", "terms": {"a": "b"}})";
    try {
        eng::Content::Load(root);
        ADD_FAILURE() << "no error";
    } catch (const eng::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("en.json: missing"), std::string::npos) << e.what();
    }
    std::ofstream(root / "loc" / "en.json") << R"({"language": "English", "terms": {"a": "b"}})";
    EXPECT_NO_THROW(eng::Content::Load(root));
    fs::remove_all(root);
}

// Whole numbers may be written as floats, but a value outside the target type must be refused
// before it is converted, because such a conversion from floating point is undefined in C++.
TEST(FieldReaders, WholeNumbersOutsideTheTargetTypeAreRejected) {
    eng::Content content;
    eng::FieldContext context(content, "test");
    struct Case {
        const char* json;
        bool ok;
    };
    // 2^63 as an integer and as a float, and the float just below it.
    const Case int64Cases[] = {{"9223372036854775808", false}, {"9223372036854775808.0", false},
                               {"9.2233720368547748e18", true},  {"-9223372036854775808.0", true},
                               {"-9.3e18", false},               {"1e20", false}};
    // The largest long long is 2^63 - 1, which a double cannot hold: it rounds up to 2^63, so
    // comparing with that limit as a double would let 2^63 through. The nearest double below is
    // 2^63 - 1024 and fits, and -2^63 is itself the smallest value.
    for (const Case& c : int64Cases) {
        long long out = 0;
        const auto read = [&] { eng::ReadField(nlohmann::json::parse(c.json), out, context); };
        if (c.ok)
            EXPECT_NO_THROW(read()) << c.json;
        else
            EXPECT_THROW(read(), eng::ContentError) << c.json;
    }
    int small = 0;
    // The same limit for int: 2^31 is one too many, and 2147483647.0 is exact as a double and must
    // arrive unchanged.
    EXPECT_THROW(eng::ReadField(nlohmann::json::parse("2147483648.0"), small, context), eng::ContentError);
    EXPECT_NO_THROW(eng::ReadField(nlohmann::json::parse("2147483647.0"), small, context));
    EXPECT_EQ(small, 2147483647);
}

namespace {
// Left out of RegisterTypes on purpose: the test below needs a type that is still unregistered
// when it is first added.
struct LateRegistered : eng::Component {
    int m_Level = 0;
    static void Describe(eng::Fields<LateRegistered>& f) { f.Field("m_Level", &LateRegistered::m_Level); }
};
}  // namespace

// A component added by code before its type was registered (a test, a tool) must
// not keep content from naming the type and setting its fields afterwards.
TEST(ComponentRegistryOrder, ARegistrationAfterCodeAddedTheTypeStillGivesItsNameAndFields) {
    eng::Content content;
    eng::World world(eng::WorldOptions{&content});
    // The world meets the type here by its C++ type alone, before it has a name or fields.
    world.CreateObject("Early")->AddComponent<LateRegistered>();
    eng::ComponentRegistry::Get().Register<LateRegistered>("TestLateRegistered");
    const eng::ComponentType* type = eng::ComponentRegistry::Get().Find("TestLateRegistered");
    ASSERT_NE(type, nullptr);
    // The name and the C++ type must lead to one entry; with two, content would use one and
    // components added by code the other.
    EXPECT_EQ(type, eng::ComponentRegistry::Get().Find(std::type_index(typeid(LateRegistered))));
    ASSERT_NE(type->fields, nullptr);

    content.AddTemplate("templates/late", R"({"components": [{"type": "TestLateRegistered", "m_Level": 7}]})");
    EXPECT_NO_THROW(content.Validate());
    // The level of 7 differs from the default 0, so it shows that the field was really read
    // through the late registration.
    eng::SceneObject* made = world.Instantiate(*content.FindTemplate("templates/late"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<LateRegistered>()->m_Level, 7);
}
