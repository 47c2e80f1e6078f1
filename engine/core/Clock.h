#pragma once
// The device's local clock as ticks: 100 ns since 0001-01-01 00:00:00 of the
// proleptic Gregorian calendar, local time, no offset.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Ticks = std::int64_t;
constexpr Ticks TICKS_PER_SECOND = 10'000'000;

struct CivilTime {
    int year, month, day, hour, minute, second;
    Ticks subSecondTicks;
};

namespace calendar {
bool IsLeapYear(int aYear);
int DaysInMonth(int aYear, int aMonth);
Ticks FromCivil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);  // throws std::invalid_argument
CivilTime ToCivil(Ticks aTicks);
int DayOfYear(Ticks aTicks);                 // 1..366
Ticks AddMonths(Ticks aTicks, int aMonths);  // day clamped to the shorter month's last day
Ticks MidnightOf(int aYear, int aMonth, int aDay);
std::optional<Ticks> ParseIso8601(std::string_view aText);  // "2026-12-20T18:00:00[.fff]" or "2026-12-20"
std::string FormatIso8601(Ticks aTicks);
Ticks SystemLocalNow();
}  // namespace calendar

class Clock {
public:
    Ticks Now() const;
    void Set(Ticks aNow);  // virtual from now on: aNow plus what Advance adds
    void UseSystemTime();
    bool IsVirtual() const { return mVirtual; }
    void Advance(double aSeconds);
    int DayOfYear() const { return calendar::DayOfYear(Now()); }

private:
    bool mVirtual = false;
    Ticks mBase = 0;
    double mAdvancedSeconds = 0;
};

}  // namespace eng
