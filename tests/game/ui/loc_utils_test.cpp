// Remaining times, grouped digits and labels from terms.
#include <gtest/gtest.h>

#include "engine/loc/Localization.h"
#include "engine/ui/Text.h"
#include "game/ui/LocUtils.h"
#include "tests/game/sky/SkyTestSupport.h"

namespace {

using game::LocUtils;

// Milliseconds are cut, not rounded: 59'999 gives "59s". Below an hour the seconds stay even at
// zero (60'000 is "1m 0s"), but a full hour drops zero minutes ("1h"), and 3'661'000 loses its
// last second. 90'061'000 is 1 day, 1 h, 1 min and 1 s.
TEST(LocUtils, RemainingTimeShowsTheTwoLargestPartsBelowADay) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0s"},          {999, "0s"},          {59'999, "59s"},       {60'000, "1m 0s"},
        {125'000, "2m 5s"}, {3'600'000, "1h"},     {3'660'000, "1h 1m"},  {3'661'000, "1h 1m"},
        {86'399'000, "23h 59m"}, {90'061'000, "1h 1m"},  // whole days are not shown
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(LocUtils::GetRemainingTime(ms), text) << ms;
}

TEST(LocUtils, DigitsAreGroupedByThreeWithSpaces) {
    // The sign stays outside the grouping. INT64_MIN has no positive counterpart in 64 bits, so a
    // plain negation before grouping would overflow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {-1234, "-1 234"},
        {INT64_MIN, "-9 223 372 036 854 775 808"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(LocUtils::FormatDigitSeparation(n), text) << n;
}

TEST(LocUtils, LabelsTakeTheTranslationOrAFallback) {
    skytest::SkyWorld sky("loc-utils");
    auto* label = sky.world->CreateObject("Label")->AddComponent<eng::Text>();
    LocUtils::SetTextFromLoc(*label, "", "placeholder");
    EXPECT_EQ(label->GetText(), "placeholder");
    LocUtils::SetTextFromLoc(*label, "Localization/searchScreen_skyReset", "placeholder");
    EXPECT_EQ(label->GetText(), sky.world->GetLocalization().Translate("Localization/searchScreen_skyReset"));
    // Without this, two empty strings would satisfy the comparison above.
    EXPECT_FALSE(label->GetText().empty());
    // An unknown term is shown as itself; the placeholder passed along is not used.
    LocUtils::SetTextFromLoc(*label, "Localization/noSuchTerm", "placeholder");
    EXPECT_EQ(label->GetText(), "Localization/noSuchTerm");
    LocUtils::FormatDigitSeparation(*label, 21000, "x", " pts");
    EXPECT_EQ(label->GetText(), "x21 000 pts");
}

}  // namespace
