#pragma once
// Text helpers for localized labels: a term's translation with a fallback,
// numbers with their digits grouped by spaces, and remaining times.
#include <cstdint>
#include <string>
#include <string_view>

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
};

}  // namespace game
