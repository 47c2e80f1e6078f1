// The shipped screen layouts at the 1080 x 1920 reference canvas: every text
// is a term and fits its box in English and in French as the text system lays
// it out, labels never overlap, everything stays on the canvas and buttons are
// big enough for a finger.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/SdlRasterizer.h"
#include "engine/backend/sdl/TextMeasure.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Content.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"
#include "game/GameModule.h"
#include "game/events/EventManager.h"
#include "game/camera/QRDecodeTest.h"
#include "game/hunt/DadIvuvARScreen.h"
#include "game/hunt/HUDScreen.h"
#include "game/menus/Collectable.h"
#include "game/menus/ContestCalendar.h"
#include "game/menus/ContestPopups.h"
#include "game/menus/GenerateQRCodeScreen.h"
#include "game/menus/MainMenuScreen.h"
#include "game/menus/SettingsPopUp.h"
#include "game/menus/TutorialPopupScreen.h"
#include "game/sky/SkyStation.h"
#include "game/ui/LocUtils.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/SmartButton.h"

namespace {

// Labels whose text the game sets as it plays, and the terms it may put there
// (their authored text, a placeholder, is localized like any other).
const std::map<std::string, std::vector<std::string>>& TermsSetByTheGame() {
    static const std::map<std::string, std::vector<std::string>> terms = [] {
        std::map<std::string, std::vector<std::string>> t;
        t["DadIvuvAR/Panel/MessagePanel/MessagingText"] = {game::DadIvuvARScreen::READY_TERM, game::DadIvuvARScreen::DRAG_HINT_TERM,
                                                           game::SkyStation::ALL_FOUND_TERM,
                                                           game::SkyStation::RESET_TERM};
        t["HUDCollectionMenu/Panel/Notification/NotificationText"] = {game::HUDScreen::NEW_FOUND_TERM,
                                                                      game::HUDScreen::ALREADY_FOUND_TERM};
        t["TutoPopup/Panel/TutoText"].assign(game::TutorialPopupScreen::PAGE_TERMS.begin(),
                                             game::TutorialPopupScreen::PAGE_TERMS.end());
        t["GenerateQRCode/Panel/Header/TitleText"] = {game::GenerateQRCodeScreen::TITLE_TERM,
                                                      game::GenerateQRCodeScreen::CODE_SHOWN_TERM};
        t["MainMenu/Panel/RewardText"] = {"Localization/mainMenu_rewardHint"};
        for (int step = 1; step <= game::MainMenuScreen::REWARD_TEXT_COUNT; ++step)
            t["MainMenu/Panel/RewardText"].push_back("Localization/rewardsText_step" + std::to_string(step));
        t["BigContestRulesPopUp/Panel/RulesText"] = {game::RulesPopUp::RULES_TERM};
        // "{value}" is at least as wide as what fills it (100%, on, non).
        t["SettingsPopUp/Panel/BtnSound/Label"] = {game::SettingsPopUp::SOUND_TERM};
        t["SettingsPopUp/Panel/BtnMusic/Label"] = {game::SettingsPopUp::MUSIC_TERM};
        t["SettingsPopUp/Panel/BtnVibrate/Label"] = {game::SettingsPopUp::VIBRATE_TERM};
        t["SettingsPopUp/Panel/BtnMotion/Label"] = {game::SettingsPopUp::MOTION_TERM};
        t["SettingsPopUp/Panel/BtnText/Label"] = {game::SettingsPopUp::TEXT_TERM};
        t["InvalidQRCodePopUp/Panel/ErrorText"] = {game::QRDecodeTest::INVALID_TERM};
        for (int id = 0; id < game::CONSTELLATION_COUNT; ++id) {
            const std::string name = game::LocUtils::NameTerm(static_cast<game::EConstellation>(id));
            t["CollectableBox/NamePanel/NameText"].push_back(name);
            t["GenerateQRCode/Panel/AnimalName"].push_back(name);
        }
        // Outside the contest's window: it has ended, opens on a day, or is closed.
        const std::vector<std::string> calendar = {game::CONTEST_ENDED_TERM, game::CONTEST_OPENS_ON_TERM,
                                                   game::CONTEST_CLOSED_TERM};
        t["MainMenu/Panel/Contest/Calendar"] = calendar;
        for (const char* popup : {"ContestFirstAccess", "ContestReminder", "BigContestBriefPopUp", "BigContestCompletedPopUp",
                                  "IncreaseYourChances"})
            t[std::string(popup) + "/Panel/Body"] = calendar;
        for (const char* popup : {"ContestFirstAccess", "IncreaseYourChances"})
            t[std::string(popup) + "/Panel/Title"] = {game::ContestPopUp::CLOSED_TITLE_TERM};
        for (const char* term : {game::IncreaseYourChancesPopUp::NEED_FINDS_TERM, game::IncreaseYourChancesPopUp::NEED_ONE_FIND_TERM})
            t["IncreaseYourChances/Panel/Body"].push_back(term);
        return t;
    }();
    return terms;
}

// Labels the game fills from a term with "{key}": the term, its key and the terms it may put there.
struct Composed {
    std::string term;
    std::string key;
    std::vector<std::string> values;  // terms, or texts where no term has that name
    std::string valuePrefix;          // put before each value (a day before a month)
};
const std::map<std::string, std::vector<Composed>>& TextsComposedByTheGame() {
    static const std::map<std::string, std::vector<Composed>> composed = [] {
        std::vector<std::string> names;
        for (int id = 0; id < game::CONSTELLATION_COUNT; ++id)
            names.push_back(game::LocUtils::NameInSentenceTerm(static_cast<game::EConstellation>(id)));
        std::map<std::string, std::vector<Composed>> c;
        c["HUDCollectionMenu/Panel/Notification/NotificationText"] = {
            {game::HUDScreen::NEW_FOUND_NAME_TERM, "{name}", names, ""},
            {game::HUDScreen::ALREADY_FOUND_NAME_TERM, "{name}", names, ""}};
        c["GenerateQRCode/Panel/MeltText"] = {{game::GenerateQRCodeScreen::MELTS_IN_TERM, "{seconds}", {"88"}, ""}};
        std::vector<std::string> months;
        for (int month = 1; month <= 12; ++month) months.push_back(game::MONTH_TERM_PREFIX + std::to_string(month));
        c["CollectableBox/SantaClausLockPanel/LockedDateText"] = {{game::Collectable::SANTA_LOCK_TERM, "{date}", months, "28 "}};
        return c;
    }();
    return composed;
}

// A term's text with its "{0}" filled by the widest value the game puts there:
// the longest day of the year, the largest find count.
std::string WithWidestValue(const std::string& aTerm, std::string aText, const std::string& aLanguage) {
    const std::size_t at = aText.find("{0}");
    if (at == std::string::npos) return aText;
    const std::string value = aTerm == game::CONTEST_OPENS_ON_TERM ? (aLanguage == "fr" ? "30\u00A0septembre" : "30\u00A0September")
                                                                   : "21";
    return aText.replace(at, 3, value);
}

// "MainMenu/Panel/Title": the layout's name, then the object's path inside it.
std::string LayoutPath(const std::string& aLayout, const eng::SceneObject& aObject) {
    const std::string path = aObject.GetPath();
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? aLayout : aLayout + path.substr(slash);
}

// A text without words (a count, a time, "X2") reads the same in every language.
bool HasWords(const std::string& aText) {
    std::string letters;
    for (unsigned char c : aText)
        if (std::isalpha(c) || c >= 0x80) letters += static_cast<char>(c);
    return !letters.empty() && letters != "X";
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
    void SetUp() override {
        game::RegisterGameTypes();
        content = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
        for (const char* code : {"en", "fr"}) {
            std::ifstream in(std::string(SKYHUNT_SOURCE_CONTENT) + "/loc/" + code + ".json");
            const nlohmann::json table = nlohmann::json::parse(in);
            for (const auto& [key, value] : table["terms"].items()) terms[code][key] = value.get<std::string>();
        }
    }
    // The texts a label may show in aLanguage: its term's (or the terms the game
    // puts there), else its own.
    std::vector<std::string> TextsOf(const std::string& aPath, const eng::SceneObject& aLabel,
                                     const std::string& aLanguage) const {
        std::vector<std::string> keys;
        if (const auto it = TermsSetByTheGame().find(aPath); it != TermsSetByTheGame().end()) keys = it->second;
        if (const auto* localized = aLabel.GetComponent<game::LocalizedText>(); localized && !localized->m_Term.empty())
            keys.push_back(localized->m_Term);
        const auto composed = TextsComposedByTheGame().find(aPath);
        if (keys.empty() && composed == TextsComposedByTheGame().end()) return {aLabel.GetComponent<eng::Text>()->GetText()};
        std::vector<std::string> out;
        const auto& table = terms.at(aLanguage);
        for (const std::string& key : keys)
            if (const auto it = table.find(key); it != table.end()) out.push_back(WithWidestValue(key, it->second, aLanguage));
        if (composed != TextsComposedByTheGame().end())
            for (const Composed& c : composed->second)
                for (const std::string& value : c.values) {
                    const auto it = table.find(value);
                    out.push_back(game::LocUtils::Filled(table.at(c.term), c.key,
                                                         c.valuePrefix + (it != table.end() ? it->second : value)));
                }
        return out;
    }
    // Calls aVisit for each template a layout belongs to: the screens and the UI pieces.
    void ForEachLayout(const std::function<void(const std::string&, eng::SceneObject&)>& aVisit) {
        eng::World world{eng::WorldOptions{content.get()}};
        world.CreateObject("Events")->AddComponent<game::EventManager>();
        int count = 0;
        for (const char* folder : {"templates/Screens", "templates/ui"})
            for (const auto& entry : std::filesystem::directory_iterator(std::string(SKYHUNT_SOURCE_CONTENT) + "/" + folder)) {
                const std::string path = std::string(folder) + "/" + entry.path().stem().string();
                const eng::Template* tmpl = content->FindTemplate(path);
                ASSERT_NE(tmpl, nullptr) << path;
                eng::SceneObject* built = world.Instantiate(*tmpl);
                ASSERT_NE(built, nullptr) << path;
                aVisit(tmpl->Name(), *built);
                world.DestroyImmediate(built);
                ++count;
            }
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

// Each label laid out by the text system itself (the drawn labels' font and
// wrapping) in English and in French, at its authored size: it must fit its
// box without the shrinking a drawn label falls back on; a label on a button,
// badge or bar keeps clear of the rounded ends of what it sits on, and a
// button's reads on one line.
TEST_F(ShippedLayouts, EveryTextFitsItsBoxInEnglishAndFrench) {
    std::string error;
    const auto measure = eng::TextMeasure::Open(eng::SdlRasterizer::FindFontFile(), error);
    ASSERT_NE(measure, nullptr) << error;
    ForEachLayout([&](const std::string& aName, eng::SceneObject& aRoot) {
        Walk(aRoot, false, [&](eng::SceneObject& aObject, bool) {
            const auto* text = aObject.GetComponent<eng::Text>();
            if (!text) return;
            const eng::Rect rect = eng::RectTransform::RectOf(aObject);
            const std::string path = LayoutPath(aName, aObject);
            EXPECT_GE(text->GetFontSize(), 32.0f) << path << " is too small to read on a phone";
            // What the label sits on when that is a button or a pill of its own (a badge, a bar; not a panel).
            const eng::SceneObject* parent = aObject.GetParent();
            const auto* backing = parent ? parent->GetComponent<eng::Image>() : nullptr;
            const eng::Rect shape = parent ? eng::RectTransform::RectOf(*parent) : rect;
            const bool onButton = parent && parent->GetComponent<game::SmartButton>() && Inside(rect, shape);
            const bool onShape = onButton || (backing && !backing->GetSprite().empty() && shape.height <= 120 && Inside(rect, shape));
            // At the reference canvas and at half its size (the desktop's window), where hinting widens glyphs.
            for (const float scale : {1.0f, 0.5f})
                for (const char* language : {"en", "fr"})
                    for (const std::string& shown : TextsOf(path, aObject, language)) {
                        const int pixels = static_cast<int>(std::lround(text->GetFontSize() * scale));
                        const int width = static_cast<int>(rect.width * scale), height = static_cast<int>(rect.height * scale);
                        const std::string where = path + " (" + language + ", x" + std::to_string(scale).substr(0, 3) + "): \"" + shown + "\"";
                        const eng::TextExtent extent = measure->Measure(shown, pixels, width);
                        EXPECT_TRUE(measure->Fits(shown, pixels, width, height))
                            << where << " takes " << std::max(extent.width, extent.widestWord) << "x" << extent.height
                            << " in " << width << "x" << height;
                        if (onShape) {
                            EXPECT_LE(static_cast<float>(extent.width), (shape.width - shape.height / 2) * scale)
                                << where << " runs into the rounded ends of its " << shape.width << "x" << shape.height << " shape";
                        }
                        if (onButton) {
                            EXPECT_LE(extent.height, measure->Measure(shown, pixels, 100000).height)
                                << where << " takes more than one line on its button";
                        }
                    }
        });
    });
}

// Every text a player reads is a term with both languages, but counts and times.
TEST_F(ShippedLayouts, EveryTextIsATermInBothLanguages) {
    ForEachLayout([&](const std::string& aName, eng::SceneObject& aRoot) {
        Walk(aRoot, false, [&](eng::SceneObject& aObject, bool) {
            const auto* text = aObject.GetComponent<eng::Text>();
            if (!text || !HasWords(text->GetText())) return;
            const std::string path = LayoutPath(aName, aObject);
            const auto* localized = aObject.GetComponent<game::LocalizedText>();
            ASSERT_TRUE(localized && !localized->m_Term.empty()) << path << ": \"" << text->GetText() << "\" is not a term";
            for (const char* language : {"en", "fr"})
                EXPECT_TRUE(terms.at(language).count(localized->m_Term)) << localized->m_Term << " is missing from " << language;
            EXPECT_EQ(terms.at("en").at(localized->m_Term), text->GetText()) << path << ": the placeholder is not its term's English";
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

// The scan screen lies over whatever the camera sees, a white printed code
// among it: each of its labels reads on a panel of its own.
TEST_F(ShippedLayouts, TheScanScreensLabelsSitOnPanels) {
    ForEachLayout([&](const std::string& aName, eng::SceneObject& aRoot) {
        if (aName != "DadIvuvQRCode") return;
        Walk(aRoot, false, [&](eng::SceneObject& aObject, bool) {
            if (!aObject.GetComponent<eng::Text>()) return;
            const eng::Rect rect = eng::RectTransform::RectOf(aObject);
            bool backed = false;
            for (const eng::SceneObject* o = aObject.GetParent(); o && o != &aRoot && !backed; o = o->GetParent()) {
                const auto* image = o->GetComponent<eng::Image>();
                backed = image && !image->GetSprite().empty() && image->GetColor().a >= 0.99f &&
                         Inside(rect, eng::RectTransform::RectOf(*o));
            }
            EXPECT_TRUE(backed) << aObject.GetPath() << " has no panel behind it";
        });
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

TEST(TextMeasure, WrapsAtTheBoxAndRefusesAWordWiderThanIt) {
    std::string error;
    const auto measure = eng::TextMeasure::Open(eng::SdlRasterizer::FindFontFile(), error);
    ASSERT_NE(measure, nullptr) << error;
    const eng::TextExtent oneLine = measure->Measure("Sky Hunt", 100, 1000);
    EXPECT_GT(oneLine.width, 300);
    EXPECT_LT(oneLine.height, 150);
    const eng::TextExtent threeLines = measure->Measure("one two three four five six", 50, 300);
    EXPECT_LE(threeLines.width, 300);
    EXPECT_GE(threeLines.height, 3 * 50);
    EXPECT_TRUE(measure->Fits("one two three four five six", 50, 300, threeLines.height));
    EXPECT_FALSE(measure->Fits("one two three four five six", 50, 300, 2 * 60));
    EXPECT_FALSE(measure->Fits("Unbelievably", 100, 300, 1000));
    EXPECT_GT(measure->Measure("a\nb", 40, 500).height, measure->Measure("a b", 40, 500).height);
}

}  // namespace
