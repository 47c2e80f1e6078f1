/*
 * Keeps one table of terms per language code and looks texts up in the current language first,
 * then in the fallback. LoadTable checks the JSON and passes the result to AddLanguage, which
 * replaces a table of the same code whole. A language can become current only once its table is
 * there.
 */
#include "engine/loc/Localization.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

namespace eng {

void Localization::LoadTable(const std::string& aCode, const std::string& aSource, std::string_view aText) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(aText);
    } catch (const nlohmann::json::exception& e) {  // syntax errors and numbers out of range
        throw ContentError(aSource + ": " + e.what());
    }
    if (!json.is_object() || !json.contains("terms") || !json["terms"].is_object())
        throw ContentError(aSource + ": expected {\"language\": NAME, \"terms\": {TERM: TEXT, ...}}");
    // Filled aside and handed over last, so a bad entry throws before an existing table is
    // touched.
    std::map<std::string, std::string, std::less<>> terms;
    for (const auto& [term, value] : json["terms"].items()) {
        if (!value.is_string()) throw ContentError(aSource + ":/terms/" + term + ": expected a text");
        terms.emplace(term, value.get<std::string>());
    }
    const auto name = json.find("language");
    if (name != json.end() && !name->is_string()) throw ContentError(aSource + ":/language: expected a text");
    // A table without a language name goes by its code.
    AddLanguage(aCode, name == json.end() ? aCode : name->get<std::string>(), std::move(terms));
}

void Localization::AddLanguage(const std::string& aCode, const std::string& aName,
                               std::map<std::string, std::string, std::less<>> aTerms) {
    mTables[aCode] = Table{aName, std::move(aTerms)};
}

// The pointer leads into the table and is good only until that language is added again.
const std::string* Localization::Find(const std::string& aCode, std::string_view aTerm) const {
    auto table = mTables.find(aCode);
    if (table == mTables.end()) return nullptr;
    auto term = table->second.terms.find(aTerm);
    return term == table->second.terms.end() ? nullptr : &term->second;
}

std::string Localization::Translate(std::string_view aTerm) const {
    // A term present with an empty text counts as found, so it does not fall back.
    if (const std::string* text = Find(mCurrent, aTerm)) return *text;
    if (const std::string* text = Find(FALLBACK_LANGUAGE, aTerm)) return *text;
    return {};
}

bool Localization::HasTerm(std::string_view aTerm) const {
    return Find(mCurrent, aTerm) || Find(FALLBACK_LANGUAGE, aTerm);
}

bool Localization::SetCurrentLanguage(std::string_view aCode) {
    if (!mTables.count(std::string(aCode))) return false;
    mCurrent = std::string(aCode);
    return true;
}

std::string Localization::CodeOfLanguage(std::string_view aName) const {
    // Goes through the codes in sorted order; if two tables share a name, the first code wins.
    for (const auto& [code, table] : mTables)
        if (table.name == aName) return code;
    return {};
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> codes;
    for (const auto& [code, table] : mTables) codes.push_back(code);
    return codes;
}

std::string Localization::SystemLanguageCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string locale = value;
        // A plain C locale ends the search, so LC_ALL=C gives the fallback even when LANG names a
        // language.
        if (locale == "C" || locale == "POSIX") break;
        // Cuts at the territory, encoding or modifier: "fr_FR.UTF-8" has its "_" at 2 and gives
        // "fr". In "de" nothing is found, and the minimum with the size keeps it whole.
        return locale.substr(0, std::min(locale.find_first_of("_.@"), locale.size()));
    }
    return FALLBACK_LANGUAGE;
}

std::string Localization::SystemLanguageName() {
    static const std::map<std::string, std::string> names{{"en", "English"}, {"fr", "French"}, {"de", "German"},
                                                          {"es", "Spanish"}, {"it", "Italian"}, {"nl", "Dutch"}};
    auto it = names.find(SystemLanguageCode());
    // A code not listed here is named English, though SystemLanguageCode still returns that code.
    return it == names.end() ? "English" : it->second;
}

}  // namespace eng
