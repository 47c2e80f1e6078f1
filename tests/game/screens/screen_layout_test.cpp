// The shipped screen layouts at the 1080 x 1920 reference canvas: every text
// fits its rectangle at its font size (in each language when it is a
// translated term), labels never overlap, everything stays on the canvas and
// buttons are big enough for a finger.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/scene/Content.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/events/EventManager.h"
#include "game/ui/SmartButton.h"

namespace {

// Rough advance widths of DejaVu Sans, in ems.
float GlyphWidth(char32_t aChar) {
    // Order matters here: the narrow and wide lower-case letters are picked out before the general
    // range from a to z, which would otherwise catch them.
    if (aChar == ' ') return 0.32f;
    if (aChar >= 'A' && aChar <= 'Z') return aChar == 'I' ? 0.3f : (aChar == 'M' || aChar == 'W' ? 0.86f : 0.7f);
    if (aChar >= '0' && aChar <= '9') return 0.64f;
    if (aChar == 'i' || aChar == 'l' || aChar == 'j' || aChar == 't' || aChar == 'f' || aChar == 'r') return 0.38f;
    if (aChar == 'm' || aChar == 'w') return 0.9f;
    if (aChar >= 'a' && aChar <= 'z') return 0.6f;
    if (aChar == '.' || aChar == ',' || aChar == ':' || aChar == ';' || aChar == '\'' || aChar == '!') return 0.34f;
    return 0.62f;  // accented letters, symbols
}

// Width of a UTF-8 word in pixels at aSize (continuation bytes do not count).
float WordWidth(const std::string& aWord, float aSize) {
    float width = 0;
    for (unsigned char c : aWord)
        if ((c & 0xC0) != 0x80) width += GlyphWidth(c < 0x80 ? static_cast<char32_t>(c) : U'\u00e9') * aSize;
    return width;
}

// The lines a label needs when words wrap at its width; 0 when one word alone is too wide.
int LinesNeeded(const std::string& aText, float aSize, float aWidth) {
    // Starts at 1, so an empty text still takes one line.
    int lines = 1;
    float line = 0;
    const float space = GlyphWidth(' ') * aSize;
    std::string word;
    std::vector<std::string> words;
    // The added space closes the last word, which would otherwise never reach the list.
    for (char c : aText + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            // A line break goes in as an entry of its own. It cannot be mistaken for a word,
            // because words never contain one.
            if (c == '\n') words.push_back("\n");
        } else {
            word += c;
        }
    }
    for (const std::string& w : words) {
        if (w == "\n") {
            ++lines;
            line = 0;
            continue;
        }
        const float ww = WordWidth(w, aSize);
        // Wrapping cannot help a word that is too wide by itself, so the answer is 0 at once and
        // callers must treat it as a failure and not as a small count.
        if (ww > aWidth) return 0;
        // The test for line > 0 keeps the first word of a line from being wrapped, and only words
        // after the first pay for a space.
        if (line > 0 && line + space + ww > aWidth) {
            ++lines;
            line = ww;
        } else {
            line += (line > 0 ? space : 0) + ww;
        }
    }
    return lines;
}

bool Overlap(const eng::Rect& aA, const eng::Rect& aB) {
    const float w = std::min(aA.x + aA.width, aB.x + aB.width) - std::max(aA.x, aB.x);
    const float h = std::min(aA.y + aA.height, aB.y + aB.height) - std::max(aA.y, aB.y);
    return w > 0.5f && h > 0.5f;
}

// The path starts with the template name, so a failure message tells which layout is meant.
// overlay stays empty for a label that has no inactive ancestor with an image.
struct Label {
    std::string path;
    eng::Rect rect;
    // The panel a label appears on when it opens later over the rest (its nearest inactive ancestor with a picture).
    std::optional<eng::Rect> overlay;
};

bool Inside(const eng::Rect& aInner, const eng::Rect& aOuter) {
    return aInner.x >= aOuter.x - 0.5f && aInner.y >= aOuter.y - 0.5f &&
           aInner.x + aInner.width <= aOuter.x + aOuter.width + 0.5f &&
           aInner.y + aInner.height <= aOuter.y + aOuter.height + 0.5f;
}

// Two labels clash when both can show at once where they overlap: a label on an
// overlay panel may cover what lies under that panel.
bool Clash(const Label& aA, const Label& aB) {
    // The cheap test comes first, as most of the work ends there. A panel excuses only labels that
    // lie wholly within it, give or take half a pixel; one that sticks out further is not excused
    // by that panel.
    if (!Overlap(aA.rect, aB.rect)) return false;
    if (aA.overlay && Inside(aB.rect, *aA.overlay)) return false;
    if (aB.overlay && Inside(aA.rect, *aB.overlay)) return false;
    return true;
}


class ShippedLayouts : public ::testing::Test {
protected:
    // Loads the content and both language tables before each test. terms is keyed by language and
    // then by term, and a term whose value is not a string makes get throw, which fails the test.
    void SetUp() override {
        game::RegisterGameTypes();
        content = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
        for (const char* code : {"en", "fr"}) {
            std::ifstream in(std::string(SKYHUNT_SOURCE_CONTENT) + "/loc/" + code + ".json");
            const nlohmann::json table = nlohmann::json::parse(in);
            for (const auto& [key, value] : table["terms"].items()) terms[code][key] = value.get<std::string>();
        }
    }
    // The texts a label may show: its own, and every translation of a term whose English text it carries.
    std::vector<std::string> TextsOf(const std::string& aText) const {
        // The lookup goes by the English text and not by a key, so two terms with the same English
        // text both add their translations. The text itself can appear twice in the result, which
        // only repeats a check.
        std::vector<std::string> out{aText};
        for (const auto& [key, english] : terms.at("en"))
            if (english == aText)
                for (const auto& [code, table] : terms)
                    if (auto it = table.find(key); it != table.end()) out.push_back(it->second);
        return out;
    }
    // Calls aVisit for each template a layout belongs to: the screens and the UI pieces.
    void ForEachLayout(const std::function<void(const std::string&, eng::SceneObject&)>& aVisit) {
        // Each layout is built, visited and destroyed before the next one, so visitors must not
        // keep pointers into it. No frame runs in between: the layouts are seen just as they are
        // built.
        eng::World world{eng::WorldOptions{content.get()}};
        world.CreateObject("Events")->AddComponent<game::EventManager>();
        int count = 0;
        for (const char* folder : {"templates/Screens", "templates/ui"})
            for (const auto& entry : std::filesystem::directory_iterator(std::string(SKYHUNT_SOURCE_CONTENT) + "/" + folder)) {
                const std::string path = std::string(folder) + "/" + entry.path().stem().string();
                const eng::Template* tmpl = content->FindTemplate(path);
                // A fatal check leaves only this function, not the test that called it.
                ASSERT_NE(tmpl, nullptr) << path;
                eng::SceneObject* built = world.Instantiate(*tmpl);
                ASSERT_NE(built, nullptr) << path;
                aVisit(tmpl->Name(), *built);
                world.DestroyImmediate(built);
                ++count;
            }
        // Keeps the tests from passing on empty or half-filled folders, where too few layouts
        // would be visited.
        EXPECT_GE(count, 19 + 2);
    }
    std::unique_ptr<eng::Content> content;
    std::map<std::string, std::map<std::string, std::string>> terms;
};

// Visits an object before its children. The flag turns true below an object named Viewport and
// stays so further down; the Viewport itself is still visited with the flag of its parent.
void Walk(eng::SceneObject& aObject, bool aScrolled, const std::function<void(eng::SceneObject&, bool)>& aVisit) {
    aVisit(aObject, aScrolled);
    for (eng::SceneObject* child : aObject.GetChildren())
        Walk(*child, aScrolled || aObject.GetName() == "Viewport", aVisit);
}

TEST_F(ShippedLayouts, EveryTextFitsItsRectangleInEveryLanguage) {
    ForEachLayout([&](const std::string& aName, eng::SceneObject& aRoot) {
        Walk(aRoot, false, [&](eng::SceneObject& aObject, bool) {
            const auto* text = aObject.GetComponent<eng::Text>();
            if (!text) return;
            const eng::Rect rect = eng::RectTransform::RectOf(aObject);
            const std::string where = aName + ": " + aObject.GetPath();
            EXPECT_GE(text->GetFontSize(), 32.0f) << where << " is too small to read on a phone";
            // Both checks run for every possible text, and as they are not fatal, one run reports
            // all labels that do not fit.
            for (const std::string& shown : TextsOf(text->GetText())) {
                const int lines = LinesNeeded(shown, text->GetFontSize(), rect.width);
                EXPECT_GT(lines, 0) << where << ": a word of \"" << shown << "\" is wider than " << rect.width;
                // Each line is taken as 1.17 times the font size, so two lines at size 50 need 117
                // pixels of height.
                EXPECT_LE(static_cast<float>(lines) * 1.17f * text->GetFontSize(), rect.height + 0.5f)
                    << where << ": \"" << shown << "\" needs " << lines << " lines in " << rect.width << "x" << rect.height;
            }
        });
    });
}

TEST_F(ShippedLayouts, LabelsDoNotOverlapAndEverythingStaysOnTheCanvas) {
    ForEachLayout([&](const std::string& aName, eng::SceneObject& aRoot) {
        std::vector<Label> labels;
        Walk(aRoot, false, [&](eng::SceneObject& aObject, bool aScrolled) {
            const eng::Rect rect = eng::RectTransform::RectOf(aObject);
            const std::string where = aName + ": " + aObject.GetPath();
            // Content below a Viewport may run past the canvas because it scrolls, but it still
            // needs a size above zero.
            if (!aScrolled) {
                EXPECT_GE(rect.x, -0.5f) << where;
                EXPECT_GE(rect.y, -0.5f) << where;
                EXPECT_LE(rect.x + rect.width, 1080.5f) << where;
                EXPECT_LE(rect.y + rect.height, 1920.5f) << where;
            }
            EXPECT_GT(rect.width, 0.0f) << where;
            EXPECT_GT(rect.height, 0.0f) << where;
            if (!aObject.GetComponent<eng::Text>()) return;
            Label label{where, rect, std::nullopt};
            // The search starts at the label itself and stops at the nearest match. It asks for
            // each object's own active flag, so a panel that is off is found even though the label
            // under it is switched on.
            for (const eng::SceneObject* o = &aObject; o; o = o->GetParent())
                if (!o->IsActiveSelf() && o->GetComponent<eng::Image>()) {
                    label.overlay = eng::RectTransform::RectOf(*o);
                    break;
                }
            labels.push_back(label);
        });
        // j starts behind i, so each pair is compared once and no label with itself.
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(Clash(labels[i], labels[j])) << labels[i].path << " overlaps " << labels[j].path;
    });
}

TEST_F(ShippedLayouts, ButtonsAreBigEnoughForAFinger) {
    ForEachLayout([&](const std::string& aName, eng::SceneObject& aRoot) {
        Walk(aRoot, false, [&](eng::SceneObject& aObject, bool) {
            if (!aObject.GetComponent<game::SmartButton>()) return;
            const eng::Rect rect = eng::RectTransform::RectOf(aObject);
            // The shorter side counts, so a wide but flat button fails.
            EXPECT_GE(std::min(rect.width, rect.height), 110.0f) << aName << ": " << aObject.GetPath();
        });
    });
}

TEST(LayoutMeasure, WrapsWordsAndRefusesAWordWiderThanTheLabel) {
    EXPECT_EQ(LinesNeeded("Sky Hunt", 100, 1000), 1);
    // At size 50 the words measure 90, 94, 128, 98, 98 and 79 pixels and a space 16. "one two"
    // takes 200 and "three" would make it 344, so it wraps; "three four" takes 242 and "five"
    // would make it 356; "five six" fits with 193.
    EXPECT_EQ(LinesNeeded("one two three four five six", 50, 300), 3);
    // The word alone measures 664 pixels at size 100, more than twice the 300 allowed.
    EXPECT_EQ(LinesNeeded("Unbelievably", 100, 300), 0);
    EXPECT_EQ(LinesNeeded("a\nb", 40, 500), 2);
}

}  // namespace
