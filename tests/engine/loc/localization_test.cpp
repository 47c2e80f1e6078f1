/*
 * Looks terms up in hand-made language tables, in JSON text and in the shipped content. A lookup
 * tries the current language, then English, and ends with an empty string, so a missing
 * translation never throws.
 */
#include <gtest/gtest.h>

#include "engine/loc/Localization.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "game/GameModule.h"

namespace {

TEST(Localization, CurrentLanguageThenEnglishThenEmpty) {
    eng::Localization loc;
    loc.AddLanguage("en", "English", {{"a", "Hello"}, {"b", "Only English"}});
    loc.AddLanguage("fr", "French", {{"a", "Bonjour"}});
    EXPECT_TRUE(loc.SetCurrentLanguage("fr"));
    EXPECT_EQ(loc.Translate("a"), "Bonjour");
    EXPECT_EQ(loc.Translate("b"), "Only English");
    EXPECT_EQ(loc.Translate("zzz"), "");
    // An unknown code is refused and the language chosen before stays current.
    EXPECT_FALSE(loc.SetCurrentLanguage("xx"));
    EXPECT_EQ(loc.CurrentLanguage(), "fr");
    EXPECT_EQ(loc.CodeOfLanguage("French"), "fr");
    EXPECT_EQ(loc.CodeOfLanguage("Klingon"), "");
}

TEST(Localization, MalformedTablesAreContentErrors) {
    // In order: text cut short, a number too large for a double, a term that is not a string, a
    // language name that is not a string, and an array at the top level.
    const char* cases[] = {
        "{\"terms\": ",
        R"({"terms": {"a": 1e999}})",
        R"({"terms": {"a": 1}})",
        R"({"language": 7, "terms": {}})",
        R"(["terms"])",
    };
    for (const char* text : cases) {
        eng::Localization loc;
        EXPECT_THROW(loc.LoadTable("xx", "loc/xx.json", text), eng::ContentError) << text;
    }
    eng::Localization loc;
    loc.LoadTable("xx", "loc/xx.json", R"({"terms": {"a": "A"}})");
    EXPECT_EQ(loc.CodeOfLanguage("xx"), "xx");  // the code names a table without a language name
}

TEST(Localization, ShippedTablesTranslateTheGameTerms) {
    game::RegisterGameTypes();
    auto content = eng::Content::Load(SKYHUNT_SOURCE_CONTENT);
    // Two separate copies, so switching one to French leaves the other as loaded.
    eng::Localization english = content->GetLocalization();
    eng::Localization french = content->GetLocalization();
    ASSERT_TRUE(french.SetCurrentLanguage("fr"));
    for (const char* term : {"Localization/searchScreen_skyReset", "Localization/searchScreen_readyToHunt"}) {
        EXPECT_FALSE(english.Translate(term).empty()) << term;
        // A term missing from the French table would fall back to the English text and compare
        // equal, so a difference shows that French has its own entry.
        EXPECT_NE(french.Translate(term), english.Translate(term)) << term;
    }
}

}  // namespace
