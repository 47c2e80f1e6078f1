/*
 * Parses NAME:TICKS into a constellation and a time, and judges that time against the venue's
 * limits. Parsing settles the form first and the name last, so a refusal tells a badly written
 * text from a well-formed one with an unknown name. Freshness is a separate step, run on a parsed
 * code with the time the caller passes in. Nothing here keeps state between calls.
 */
#include "game/desk/SnowflakeCode.h"

#include <array>

namespace game::desk {
namespace {

// Indexed by ERefusal's value, so the order must follow the enum's, or refusals are filed under
// the wrong key.
constexpr std::array<std::string_view, 7> REASON_KEYS = {
    "malformed", "unknown-name", "too-old", "from-the-future", "already-redeemed", "cooldown-running", "not-recorded"};
// Longer than any constellation's name, so that a long word is malformed without a look-up.
constexpr std::size_t MAX_NAME = 32;
constexpr std::size_t MAX_TICK_DIGITS = 19;  // MAX_TICKS has 19 digits

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view ReasonKey(ERefusal aReason) { return REASON_KEYS[static_cast<std::size_t>(aReason)]; }

std::optional<ERefusal> ReasonFromKey(std::string_view aKey) {
    for (std::size_t i = 0; i < REASON_KEYS.size(); ++i)
        if (REASON_KEYS[i] == aKey) return static_cast<ERefusal>(i);
    return std::nullopt;
}

std::string SnowflakeCode::Text() const { return std::string(ToString(constellation)) + ":" + std::to_string(made); }

ParsedCode ParseSnowflakeCode(std::string_view aText) {
    const std::size_t colon = aText.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > MAX_NAME) return {};
    const std::string_view name = aText.substr(0, colon);
    const std::string_view digits = aText.substr(colon + 1);
    for (char c : name)
        if (!IsAsciiLetter(c)) return {};
    // A lone "0" passes, while "07" and an empty part are refused.
    if (digits.empty() || digits.size() > MAX_TICK_DIGITS || (digits.size() > 1 && digits[0] == '0')) return {};
    eng::Ticks made = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return {};
        const int digit = c - '0';
        // Tested before multiplying, so made cannot overflow: were the limit 638, made 63 could
        // take an 8 ((638 - 8) / 10 = 63) but not a 9 ((638 - 9) / 10 = 62).
        if (made > (eng::MAX_TICKS - digit) / 10) return {};  // past the calendar's end
        made = made * 10 + digit;
    }
    const auto constellation = ConstellationFromName(name);
    if (!constellation) return {std::nullopt, ERefusal::UnknownName};
    return {SnowflakeCode{*constellation, made}, ERefusal::Malformed};
}

std::optional<ERefusal> JudgeFreshness(eng::Ticks aMade, eng::Ticks aNow, const DeskSettings& aSettings) {
    const eng::Ticks fresh = static_cast<eng::Ticks>(aSettings.freshSeconds) * eng::TICKS_PER_SECOND;
    const eng::Ticks tolerance = static_cast<eng::Ticks>(aSettings.clockToleranceSeconds) * eng::TICKS_PER_SECOND;
    // Both times lie in 0..MAX_TICKS, so the differences cannot overflow.
    if (aNow - aMade > fresh) return ERefusal::TooOld;
    // With the default 300 s, a code made exactly 300 s ahead passes and one tick more is refused.
    if (aMade - aNow > tolerance) return ERefusal::FromTheFuture;
    return std::nullopt;
}

}  // namespace game::desk
