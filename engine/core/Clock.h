#pragma once
// Local date and time as ticks, calendar helpers, and the device clock that can
// be set to a virtual time (headless runs, tests, --clock).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Ticks = std::int64_t;  // 100 ns since 0001-01-01 00:00:00, proleptic Gregorian, local, no offset
constexpr Ticks TICKS_PER_SECOND = 10'000'000;
constexpr Ticks TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
// 9999-12-31 23:59:59.9999999, the last representable instant.
constexpr Ticks MAX_TICKS = 3'155'378'975'999'999'999;
// The latest a virtual clock may be set to (9998-12-31 23:59:59.9999999): a
// year of room, so no run carries it, or a time it stores, past MAX_TICKS.
constexpr Ticks LATEST_CLOCK_SETTING = MAX_TICKS - 365 * TICKS_PER_DAY;

struct CivilTime {
    int year, month, day, hour, minute, second;
    Ticks subSecondTicks;
};

namespace calendar {

bool IsLeapYear(int aYear);
int DaysInMonth(int aYear, int aMonth);  // throws std::invalid_argument for a month outside 1..12

// Throws std::invalid_argument when a field is out of range (years 1..9999).
Ticks FromCivil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);
// Throws std::out_of_range for ticks outside 0..MAX_TICKS.
CivilTime ToCivil(Ticks aTicks);
int DayOfYear(Ticks aTicks);  // 1..366
// Same day clamped to the shorter month's last day, same time of day.
// Throws std::out_of_range when the result leaves years 1..9999.
Ticks AddMonths(Ticks aTicks, int aMonths);
Ticks MidnightOf(int aYear, int aMonth, int aDay);
// "2026-12-20T18:00:00", optionally with ".f" to ".fffffff", or "2026-12-20".
std::optional<Ticks> ParseIso8601(std::string_view aText);
// A time a virtual clock may be set to (ParseIso8601, no later than
// LATEST_CLOCK_SETTING); nullopt with the reason, phrased for an option or a
// script line that names itself before it, otherwise.
std::optional<Ticks> ParseClockSetting(std::string_view aText, std::string& aWhy);
// "2026-12-20T18:00:00", with a fraction only when there is one.
std::string FormatIso8601(Ticks aTicks);
Ticks SystemLocalNow();

}  // namespace calendar

// The device's local clock.
class Clock {
public:
    // System local time, or the virtual time once Set() was called; never past MAX_TICKS.
    Ticks Now() const;
    void Set(Ticks aNow);       // from now on Now() = aNow + what Advance() adds (virtual mode)
    void UseSystemTime();
    bool IsVirtual() const;
    void Advance(double aSeconds);  // ignored outside virtual mode
    int DayOfYear() const;

private:
    bool mVirtual = false;
    Ticks mBase = 0;
    // Seconds added since Set(), summed with compensation so that many small
    // frame steps do not drift; converted to ticks once, in Now().
    double mAdvancedSeconds = 0.0;
    double mAdvanceCompensation = 0.0;
};

}  // namespace eng
