#pragma once
// Text helpers for localized labels: a term's translation with a fallback,
// numbers with their digits grouped by spaces, remaining times, the
// constellations' names and terms with "{key}" places filled in.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/base/SkyTypes.h"

namespace eng {
class Text;
}

namespace game {

class LocUtils {
public:
    static constexpr const char* GROUP_SEPARATOR = " ";

    // aPlaceholder when aLocId is empty; else the translation, or aLocId itself when there is none.
    static void SetTextFromLoc(eng::Text& aLabel, std::string_view aLocId, std::string_view aPlaceholder);
    // aPrefix + "1 234 567" + aSuffix.
    static void FormatDigitSeparation(eng::Text& aLabel, std::int64_t aNumber, std::string_view aPrefix,
                                      std::string_view aSuffix);
    [[nodiscard]] static std::string FormatDigitSeparation(std::int64_t aNumber);
    // "59s", "2m 5s", "1h", "1h 1m" from milliseconds; whole days are not shown.
    [[nodiscard]] static std::string GetRemainingTime(std::int64_t aTime);
    // aText with every "{key}" (aKey with its braces) replaced by aValue.
    [[nodiscard]] static std::string Filled(std::string aText, std::string_view aKey, std::string_view aValue);
    // The term of a constellation's name alone ("Owl", "Hibou"), for a title or a label of its own.
    [[nodiscard]] static std::string NameTerm(EConstellation aConstellation);
    // The term of its name as a sentence names it ("the Owl", "le Hibou", "l'Ours", "Santa Claus").
    [[nodiscard]] static std::string NameInSentenceTerm(EConstellation aConstellation);
};

}  // namespace game
