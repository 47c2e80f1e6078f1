#pragma once
// Term keys to texts, one table a language, from content/loc/<code>.json:
//   {"language": "English", "terms": {"Localization/searchScreen_skyReset": "...", ...}}
// The current language comes from --lang or the system locale; a term missing
// in it falls back to English, then to an empty text.
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include "engine/world/System.h"

namespace eng {

class Localization final : public System {
public:
    static constexpr const char* FALLBACK_LANGUAGE = "en";

    // Reads one table's JSON text as language aCode; throws ContentError naming aSource.
    void LoadTable(const std::string& aCode, const std::string& aSource, std::string_view aText);
    // Adds or replaces a table (tests, tools).
    void AddLanguage(const std::string& aCode, const std::string& aName, std::map<std::string, std::string, std::less<>> aTerms);

    // The translation of a term in the current language; empty when unknown.
    std::string Translate(std::string_view aTerm) const;
    bool HasTerm(std::string_view aTerm) const;

    const std::string& CurrentLanguage() const { return mCurrent; }
    // False (and nothing changes) for a language without a table.
    bool SetCurrentLanguage(std::string_view aCode);
    // The code of a language given by name ("French" -> "fr"); empty when unknown.
    std::string CodeOfLanguage(std::string_view aName) const;
    std::vector<std::string> Languages() const;

    // The system's language, from LC_ALL / LC_MESSAGES / LANG: its code and its name.
    static std::string SystemLanguageCode();
    static std::string SystemLanguageName();

private:
    struct Table {
        std::string name;
        std::map<std::string, std::string, std::less<>> terms;
    };
    const std::string* Find(const std::string& aCode, std::string_view aTerm) const;

    std::map<std::string, Table, std::less<>> mTables;
    std::string mCurrent = FALLBACK_LANGUAGE;
};

}  // namespace eng
