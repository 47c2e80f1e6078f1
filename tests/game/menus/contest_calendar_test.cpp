// The contest's calendar where the scenarios do not go: windows that never
// open, a 29 February in a common year, and the first of a month in words.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Clock.h"
#include "engine/loc/Localization.h"
#include "game/menus/ContestCalendar.h"

namespace {

using game::EContestPhase;

TEST(ContestCalendar, WindowsThatNeverOpenAndDaysAYearLacks) {
    struct Case {
        game::Month_Day unlock, lock;
        int year, month, day;
        EContestPhase phase;
    };
    const Case cases[] = {
        {{12, 20}, {1, 5}, 2026, 12, 25, EContestPhase::NeverOpen},  // the lock day is earlier in the year
        {{12, 1}, {12, 1}, 2026, 12, 1, EContestPhase::NeverOpen},
        {{2, 29}, {3, 10}, 2027, 2, 28, EContestPhase::Open},        // 29 February stands for 28 February
        {{2, 29}, {3, 1}, 2028, 2, 29, EContestPhase::Open},
        {{3, 1}, {3, 2}, 2027, 3, 2, EContestPhase::Ended},
        {{3, 1}, {3, 2}, 2027, 8, 30, EContestPhase::Ended},         // 181.5 days after, 183.5 before: nearer the last
        {{3, 1}, {3, 2}, 2027, 9, 2, EContestPhase::NotYetOpen},     // 184.5 after, 180.5 before
        {{3, 1}, {3, 2}, 2027, 1, 1, EContestPhase::NotYetOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        const eng::Ticks noon = eng::calendar::FromCivil(c.year, c.month, c.day, 12);
        EXPECT_EQ(game::ContestPhaseAt(noon, c.unlock, c.lock), c.phase);
    }
}

TEST(ContestCalendar, TheOpeningDayReadsInEachLanguage) {
    eng::Localization loc;
    for (const char* code : {"en", "fr"}) {
        const std::string path = std::string(SKYHUNT_SOURCE_CONTENT) + "/loc/" + code + ".json";
        std::ifstream in(path);
        loc.LoadTable(code, path, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    struct Case {
        const char* lang;
        game::Month_Day unlock;
        const char* text;
    };
    const Case cases[] = {
        {"en", {12, 1}, "The contest opens on 1\u00A0December."},
        {"fr", {12, 1}, "Le concours ouvre le 1er\u00A0décembre."},
        {"fr", {2, 14}, "Le concours ouvre le 14\u00A0février."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loc.SetCurrentLanguage(c.lang));
        EXPECT_EQ(game::ContestPhaseText(EContestPhase::NotYetOpen, c.unlock, loc), c.text);
    }
    EXPECT_EQ(game::ContestPhaseText(EContestPhase::Open, {12, 1}, loc), "");
    EXPECT_EQ(game::ContestPhaseText(EContestPhase::NeverOpen, {12, 1}, loc), "Le concours est fermé.");
}

}  // namespace
