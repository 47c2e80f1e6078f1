/*
 * Checks the conversion between ticks and calendar fields, month arithmetic, ISO 8601 text, and a
 * clock that runs on system time or on a time set by hand. Ticks count from 0001-01-01T00:00:00,
 * ten million to the second. FromCivil is checked against fixed numbers first, and the later tests
 * build their expected ticks with it. A Clock starts in system mode, Set makes it virtual so that
 * Advance moves it, and UseSystemTime takes it back.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <tuple>

using namespace eng;
using namespace eng::calendar;

TEST(Calendar, FromCivilMatchesReferenceTicks) {
    // Reference values computed independently (Python datetime differences).
    struct Case {
        int y, mo, d, h, mi, s;
        Ticks expected;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1600, 3, 1, 0, 0, 0, 504646848000000000},
        {1900, 3, 1, 0, 0, 0, 599317056000000000},
        {1970, 1, 1, 0, 0, 0, 621355968000000000},
        {2000, 2, 29, 12, 30, 15, 630874242150000000},
        {2026, 12, 20, 18, 0, 0, 639333864000000000},
        {9999, 12, 31, 23, 59, 59, 3155378975990000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s), c.expected) << c.y << "-" << c.mo << "-" << c.d;
        // 1234567 ticks are less than one second (10,000,000), so the civil fields must stay the
        // same and the whole surplus must come back in subSecondTicks.
        const CivilTime t = ToCivil(c.expected + 1234567);
        EXPECT_EQ((std::tuple{t.year, t.month, t.day, t.hour, t.minute, t.second, t.subSecondTicks}),
                  (std::tuple{c.y, c.mo, c.d, c.h, c.mi, c.s, Ticks{1234567}}));
    }
}

// The range holds two full 400-year leap cycles, 1600-1999 and 2000-2399, so it meets century
// years with a leap day (1600, 2000, 2400) and without one (1700, 1800, 1900). Starting from the
// last day of 1599 gives 1600-01-01 a predecessor to be measured against.
TEST(Calendar, EveryDayRoundTripsAndFollowsTheLastOne) {
    Ticks previous = FromCivil(1599, 12, 31);
    for (int y = 1600; y <= 2404; ++y) {
        EXPECT_EQ(IsLeapYear(y), (y % 4 == 0 && y % 100 != 0) || y % 400 == 0);
        int dayOfYear = 0;
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= DaysInMonth(y, m); ++d) {
                const Ticks ticks = FromCivil(y, m, d);
                ASSERT_EQ(ticks - previous, TICKS_PER_DAY) << y << "-" << m << "-" << d;
                // The last tick of the day must still belong to that day; one more would be the
                // next midnight.
                const CivilTime t = ToCivil(ticks + TICKS_PER_DAY - 1);
                ASSERT_EQ((std::tuple{t.year, t.month, t.day}), (std::tuple{y, m, d}));
                // DayOfYear counts from 1, so the counter is raised before the comparison.
                ASSERT_EQ(DayOfYear(ticks), ++dayOfYear);
                previous = ticks;
            }
        }
        ASSERT_EQ(dayOfYear, IsLeapYear(y) ? 366 : 365);
    }
}

TEST(Calendar, RejectsFieldsOutsideTheCalendar) {
    EXPECT_THROW(FromCivil(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(FromCivil(2024, 4, 31), std::invalid_argument);
    EXPECT_THROW(FromCivil(2024, 13, 1), std::invalid_argument);
    EXPECT_THROW(FromCivil(2024, 0, 1), std::invalid_argument);
    EXPECT_THROW(FromCivil(0, 1, 1), std::invalid_argument);
    EXPECT_THROW(FromCivil(10000, 1, 1), std::invalid_argument);
    // Hour 24 is refused, so the end of a day can be written only as midnight of the next one.
    EXPECT_THROW(FromCivil(2024, 1, 1, 24), std::invalid_argument);
    EXPECT_THROW(FromCivil(2024, 1, 1, 0, 60), std::invalid_argument);
    EXPECT_THROW(FromCivil(2024, 1, 1, 0, 0, -1), std::invalid_argument);
    EXPECT_THROW(ToCivil(-1), std::out_of_range);
    // MAX_TICKS is itself a valid time, which makes the upper bound inclusive.
    EXPECT_THROW(ToCivil(MAX_TICKS + 1), std::out_of_range);
    EXPECT_NO_THROW(ToCivil(MAX_TICKS));
}

TEST(Calendar, AddMonthsClampsTheDayAndKeepsTheTimeOfDay) {
    struct Case {
        Ticks from;
        int months;
        Ticks expected;
    };
    // Since 0001-01-01 is tick 0, this is a bare time of day: 67,327 seconds and 123 ticks, or
    // 673,270,000,123 ticks. It can be added to any midnight below.
    const Ticks timeOfDay = FromCivil(1, 1, 1, 18, 42, 7) + 123;
    const Case cases[] = {
        {FromCivil(2024, 1, 31), 1, FromCivil(2024, 2, 29)},
        {FromCivil(2023, 1, 31), 1, FromCivil(2023, 2, 28)},
        {FromCivil(2026, 6, 30), 8, FromCivil(2027, 2, 28)},
        {FromCivil(2025, 12, 25), 8, FromCivil(2026, 8, 25)},
        {FromCivil(2024, 3, 31), -1, FromCivil(2024, 2, 29)},
        {FromCivil(2024, 1, 15), -13, FromCivil(2022, 12, 15)},
        {FromCivil(2024, 5, 31), 0, FromCivil(2024, 5, 31)},
    };
    // The day is clamped to the length of the target month: 2026-06-30 plus 8 months is February
    // 2027, so 30 becomes 28. For a negative count, January 2024 less 13 months passes two year
    // ends and lands in December 2022.
    for (const Case& c : cases) EXPECT_EQ(AddMonths(c.from + timeOfDay, c.months), c.expected + timeOfDay);
    // May 9999 plus 8 months would be January 10000, and February of year 1 less 2 months would be
    // December of year 0; both lie outside the calendar and throw.
    EXPECT_THROW(AddMonths(FromCivil(9999, 5, 1), 8), std::out_of_range);
    EXPECT_THROW(AddMonths(FromCivil(1, 2, 1), -2), std::out_of_range);
    EXPECT_EQ(MidnightOf(2026, 12, 25), FromCivil(2026, 12, 25));
}

TEST(Calendar, ParsesAndFormatsIso8601) {
    EXPECT_EQ(ParseIso8601("2026-12-20T18:00:00"), FromCivil(2026, 12, 20, 18));
    EXPECT_EQ(ParseIso8601("2026-12-20"), FromCivil(2026, 12, 20));
    EXPECT_EQ(ParseIso8601("2026-12-20T18:00:00.5"), FromCivil(2026, 12, 20, 18) + TICKS_PER_SECOND / 2);
    EXPECT_EQ(ParseIso8601("2026-12-20T18:00:00.1234567"), FromCivil(2026, 12, 20, 18) + 1234567);
    // The parser takes exact field widths and digits alone: "+026" has the right length but a
    // sign, and an eighth fraction digit would be finer than a tick. Bad text yields nullopt, not
    // an exception.
    for (const char* bad : {"", "2026", "2026-12-2", "2026-12-20T", "2026-12-20T18:00", "2026-12-20 18:00:00",
                            "2026-13-01", "2026-02-30", "2026-12-20T24:00:00", "2026-12-20T18:00:00.",
                            "2026-12-20T18:00:00.12345678", "2026-12-20T18:00:00Z", "+026-12-20", "2026-1a-20"})
        EXPECT_EQ(ParseIso8601(bad), std::nullopt) << bad;

    EXPECT_EQ(FormatIso8601(FromCivil(2026, 12, 20, 18)), "2026-12-20T18:00:00");
    // 1,200,000 ticks are 0.1200000 s; the zeros at the end of the fraction are dropped.
    EXPECT_EQ(FormatIso8601(FromCivil(2026, 1, 2, 3, 4, 5) + 1200000), "2026-01-02T03:04:05.12");
    for (const char* text : {"0001-01-01T00:00:00", "2024-02-29T23:59:59.9999999", "2026-12-20T18:00:00.0000001"})
        EXPECT_EQ(FormatIso8601(*ParseIso8601(text)), text);
}

TEST(Clock, VirtualTimeAdvancesWithoutDriftOverADayOfFrames) {
    Clock clock;
    const Ticks start = FromCivil(2026, 12, 20, 18);
    clock.Set(start);
    EXPECT_TRUE(clock.IsVirtual());
    EXPECT_EQ(clock.Now(), start);
    // A plain double sum of 1/30 s steps is 35 ticks off after one day.
    for (int i = 0; i < 30 * 86'400; ++i) clock.Advance(1.0 / 30.0);
    EXPECT_EQ(clock.Now(), start + TICKS_PER_DAY);
    EXPECT_EQ(clock.DayOfYear(), DayOfYear(FromCivil(2026, 12, 21)));

    clock.Set(start);  // a new Set starts from its own time
    clock.Advance(0.25);
    EXPECT_EQ(clock.Now(), start + TICKS_PER_SECOND / 4);
}

TEST(Clock, SystemModeFollowsTheLocalTimeZone) {
    const char* oldTz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned; from here on
    // oldTz serves only to tell whether TZ was set.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    const Ticks utc = SystemLocalNow();
    setenv("TZ", "XYZ-3", 1);  // three hours east of UTC
    tzset();
    const Ticks east = SystemLocalNow();
    // TZ is restored before the expectations, so a failing one cannot leave the wrong zone to
    // later tests.
    if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();

    // The two readings are taken one after the other, hence the tolerance of five seconds.
    EXPECT_NEAR(static_cast<double>(east - utc), 3.0 * 3600 * TICKS_PER_SECOND, 5.0 * TICKS_PER_SECOND);
    const std::time_t unixNow = std::time(nullptr);
    EXPECT_NEAR(static_cast<double>(utc), static_cast<double>(FromCivil(1970, 1, 1) + unixNow * TICKS_PER_SECOND),
                5.0 * TICKS_PER_SECOND);

    Clock clock;
    EXPECT_FALSE(clock.IsVirtual());
    clock.Advance(3600.0);  // ignored: the system clock runs by itself
    EXPECT_NEAR(static_cast<double>(clock.Now()), static_cast<double>(SystemLocalNow()), 5.0 * TICKS_PER_SECOND);
    // Tick 42 lies in year 1, so the check against 2020 below would fail if the set time survived
    // the return to system mode.
    clock.Set(42);
    clock.UseSystemTime();
    EXPECT_FALSE(clock.IsVirtual());
    EXPECT_GT(clock.Now(), FromCivil(2020, 1, 1));
}

TEST(Clock, AVirtualClockStopsAtTheCalendarsEnd) {
    eng::Clock clock;
    clock.Set(eng::MAX_TICKS - eng::TICKS_PER_SECOND);
    // Five seconds from one second before the end would overshoot, and ToCivil throws beyond
    // MAX_TICKS; the clock therefore has to stop there to stay printable.
    clock.Advance(5.0);
    EXPECT_EQ(clock.Now(), eng::MAX_TICKS);
    EXPECT_NO_THROW(eng::calendar::FormatIso8601(clock.Now()));
    EXPECT_EQ(eng::LATEST_CLOCK_SETTING, eng::calendar::FromCivil(9998, 12, 31, 23, 59, 59) + eng::TICKS_PER_SECOND - 1);
}
