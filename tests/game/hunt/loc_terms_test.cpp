// Both languages carry every term, and every term the game names exists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "game/camera/QRDecodeTest.h"
#include "game/hunt/DadIvuvARScreen.h"
#include "game/hunt/HUDScreen.h"
#include "game/hunt/HuntGuide.h"
#include "game/menus/TutorialPopupScreen.h"
#include "game/sky/SkyStation.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

// Gathers localization terms from four places and checks each one against the English and French
// tables. Terms loads one language's table, while CollectLabelTerms walks the template JSON for
// label terms; the test adds the constants named in code and the word("...") calls found in the
// page's script. The union is then looked up in both tables, so a term known to one language alone
// fails as well. An unreadable language file gives an empty table, which then fails at the lookup.
std::map<std::string, std::string> Terms(const char* aLanguage) {
    const auto text = skytest::ShippedContent().ReadText(std::string("loc/") + aLanguage + ".json");
    EXPECT_TRUE(text.has_value()) << aLanguage;
    return text ? nlohmann::json::parse(*text).at("terms").get<std::map<std::string, std::string>>()
                : std::map<std::string, std::string>{};
}

// The terms the templates' localized labels name.
void CollectLabelTerms(const nlohmann::json& aNode, std::set<std::string>& aTerms) {
    if (aNode.is_object()) {
        // The default "" lets objects without a type pass through the walk, and a label without
        // m_Term adds nothing.
        if (aNode.value("type", "") == "LocalizedText" && aNode.contains("m_Term")) aTerms.insert(aNode["m_Term"]);
        // Labels are searched as well as plain objects, so one nested at any depth is reached.
        for (const auto& [key, value] : aNode.items()) CollectLabelTerms(value, aTerms);
    } else if (aNode.is_array()) {
        for (const auto& value : aNode) CollectLabelTerms(value, aTerms);
    }
}

TEST(LocalizationTerms, EveryLanguageHasEveryTermAndEveryTermTheGameNames) {
    const auto english = Terms("en");
    const auto french = Terms("fr");
    std::set<std::string> all;
    for (const auto* table : {&english, &french})
        for (const auto& [term, text] : *table) all.insert(term);
    std::set<std::string> named{game::DadIvuvARScreen::READY_TERM, game::HUDScreen::NEW_FOUND_TERM,
                                game::HUDScreen::ALREADY_FOUND_TERM, game::SkyStation::ALL_FOUND_TERM,
                                game::SkyStation::RESET_TERM, game::QRDecodeTest::INVALID_TERM,
                                game::HuntGuide::HINT_TERM};
    for (const char* term : game::TutorialPopupScreen::PAGE_TERMS) named.insert(term);
    // Taken before the templates are read: if the walk found no labels, the size would stay the
    // same and the check below would fail, instead of the test passing with less covered.
    const std::size_t codeTerms = named.size();
    for (const auto& file : std::filesystem::recursive_directory_iterator(std::string(SKYHUNT_SOURCE_CONTENT) + "/templates"))
        if (file.path().extension() == ".json") CollectLabelTerms(nlohmann::json::parse(std::ifstream(file.path())), named);
    EXPECT_GT(named.size(), codeTerms);  // the screens' labels are localized too
    // The page's own messages (web/skyhunt-page.js: word("term")) are terms as well.
    std::ifstream page(std::string(SKYHUNT_SOURCE_CONTENT) + "/../web/skyhunt-page.js");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string script((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    // Matches only a literal term directly after the bracket; a term passed in a variable is not
    // seen here.
    const std::regex call(R"re(word\("([A-Za-z0-9_]+)")re");
    std::size_t pageTerms = 0;
    for (auto it = std::sregex_iterator(script.begin(), script.end(), call); it != std::sregex_iterator(); ++it, ++pageTerms)
        named.insert("Localization/" + (*it)[1].str());
    // Counts calls, not distinct terms. A script that could not be opened reads as empty and fails
    // here with 0.
    EXPECT_GE(pageTerms, 10u) << "the page's messages";
    all.insert(named.begin(), named.end());
    for (const std::string& term : all) {
        for (const auto& [language, table] : {std::pair{"en", &english}, std::pair{"fr", &french}}) {
            const auto it = table->find(term);
            // Must be fatal, since the iterator is dereferenced next and at() below would throw
            // for a missing term. The first missing term therefore ends the test.
            ASSERT_NE(it, table->end()) << term << " is missing from " << language;
            EXPECT_FALSE(it->second.empty()) << term << " is blank in " << language;
        }
        // The game's name is a name: it reads the same in every language.
        if (term != "Localization/generic_gameName") {
            EXPECT_NE(english.at(term), french.at(term)) << term << " is not translated";
        }
    }
}

}  // namespace
