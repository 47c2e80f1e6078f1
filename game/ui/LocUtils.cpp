/*
 * Turns terms, numbers and times into the text that labels show. The two functions that take a
 * label set its text themselves; the others only return a string.
 */
#include "game/ui/LocUtils.h"

#include "engine/core/SceneObject.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Text.h"
#include "engine/world/World.h"

namespace game {

void LocUtils::SetTextFromLoc(eng::Text& aLabel, std::string_view aLocId, std::string_view aPlaceholder) {
    if (aLocId.empty()) {
        aLabel.SetText(std::string(aPlaceholder));
        return;
    }
    // The translations are those of the label's own world, so the label must belong to an object
    // in a world by now.
    std::string text = aLabel.GetObject().GetWorld().GetLocalization().Translate(aLocId);
    aLabel.SetText(text.empty() ? std::string(aLocId) : std::move(text));
}

void LocUtils::FormatDigitSeparation(eng::Text& aLabel, std::int64_t aNumber, std::string_view aPrefix,
                                     std::string_view aSuffix) {
    aLabel.SetText(std::string(aPrefix) + FormatDigitSeparation(aNumber) + std::string(aSuffix));
}

std::string LocUtils::FormatDigitSeparation(std::int64_t aNumber) {
    // Unsigned magnitude so the most negative number has one too.
    const bool negative = aNumber < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(aNumber) : static_cast<std::uint64_t>(aNumber);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts from the right: 1234567 has 7 digits, so a separator goes in before i = 1 and i =
        // 4, where 6 and 3 digits remain. Without the i != 0 test, 123456 would begin with one.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += GROUP_SEPARATOR;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string LocUtils::GetRemainingTime(std::int64_t aTime) {
    const std::int64_t totalSeconds = aTime / 1000;
    const std::int64_t hours = (totalSeconds / 3600) % 24;
    const std::int64_t minutes = (totalSeconds / 60) % 60;
    const std::int64_t seconds = totalSeconds % 60;
    if (hours == 0 && minutes == 0) return std::to_string(seconds) + "s";
    if (hours == 0) return std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
    // Seconds are dropped once there are hours: 3605000 ms gives "1h".
    if (minutes == 0) return std::to_string(hours) + "h";
    return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
}

std::string LocUtils::Filled(std::string aText, std::string_view aKey, std::string_view aValue) {
    // The search resumes after the inserted value, so a value that itself contains aKey is not
    // filled again. aKey must not be empty: an empty key matches at every position and the loop
    // would not end.
    for (std::size_t at = aText.find(aKey); at != std::string::npos; at = aText.find(aKey, at + aValue.size()))
        aText.replace(at, aKey.size(), aValue);
    return aText;
}

std::string LocUtils::NameTerm(EConstellation aConstellation) {
    return "Localization/constellation_" + std::string(ToString(aConstellation));
}

std::string LocUtils::NameInSentenceTerm(EConstellation aConstellation) {
    return "Localization/constellationInSentence_" + std::string(ToString(aConstellation));
}

}  // namespace game
