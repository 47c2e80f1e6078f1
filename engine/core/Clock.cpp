#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace eng {
namespace {

constexpr Ticks TICKS_PER_DAY = 86400 * TICKS_PER_SECOND;

// Days since 0001-01-01 (proleptic Gregorian), after H. Hinnant's civil algorithms.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01 shifted to 0001-01-01
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const std::int64_t EPOCH_DAYS = DaysFromCivil(1, 1, 1);

}  // namespace

namespace calendar {

bool IsLeapYear(int aYear) { return (aYear % 4 == 0 && aYear % 100 != 0) || aYear % 400 == 0; }

int DaysInMonth(int aYear, int aMonth) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (aMonth < 1 || aMonth > 12) throw std::invalid_argument("month out of range");
    return aMonth == 2 && IsLeapYear(aYear) ? 29 : DAYS[aMonth - 1];
}

Ticks FromCivil(int y, int mo, int d, int h, int mi, int s) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
        mi > 59 || s < 0 || s > 59)
        throw std::invalid_argument("date or time out of range");
    const std::int64_t days = DaysFromCivil(y, mo, d) - EPOCH_DAYS;
    return days * TICKS_PER_DAY + (static_cast<Ticks>(h) * 3600 + mi * 60 + s) * TICKS_PER_SECOND;
}

CivilTime ToCivil(Ticks aTicks) {
    std::int64_t days = aTicks / TICKS_PER_DAY;
    Ticks rest = aTicks % TICKS_PER_DAY;
    if (rest < 0) {
        rest += TICKS_PER_DAY;
        --days;
    }
    CivilTime out{};
    CivilFromDays(days + EPOCH_DAYS, out.year, out.month, out.day);
    const std::int64_t seconds = rest / TICKS_PER_SECOND;
    out.hour = static_cast<int>(seconds / 3600);
    out.minute = static_cast<int>(seconds / 60 % 60);
    out.second = static_cast<int>(seconds % 60);
    out.subSecondTicks = rest % TICKS_PER_SECOND;
    return out;
}

int DayOfYear(Ticks aTicks) {
    const CivilTime c = ToCivil(aTicks);
    return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

Ticks AddMonths(Ticks aTicks, int aMonths) {
    const CivilTime c = ToCivil(aTicks);
    const int total = c.year * 12 + (c.month - 1) + aMonths;
    const int year = total / 12;
    const int month = total % 12 + 1;
    const int day = std::min(c.day, DaysInMonth(year, month));
    return FromCivil(year, month, day, c.hour, c.minute, c.second) + c.subSecondTicks;
}

Ticks MidnightOf(int aYear, int aMonth, int aDay) { return FromCivil(aYear, aMonth, aDay); }

std::optional<Ticks> ParseIso8601(std::string_view aText) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const std::string text(aText);
    int used = 0;
    Ticks fraction = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) != 3 || used != 10) return std::nullopt;
    std::size_t pos = 10;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        if (std::sscanf(text.c_str() + pos + 1, "%2d:%2d:%2d%n", &h, &mi, &s, &used) != 3 || used != 8)
            return std::nullopt;
        pos += 9;
        if (pos < text.size()) {
            if (text[pos] != '.' || pos + 1 >= text.size()) return std::nullopt;
            Ticks scale = TICKS_PER_SECOND / 10;
            for (std::size_t i = pos + 1; i < text.size(); ++i) {
                if (text[i] < '0' || text[i] > '9') return std::nullopt;
                fraction += (text[i] - '0') * scale;
                scale /= 10;
            }
        }
    }
    try {
        return FromCivil(y, mo, d, h, mi, s) + fraction;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::string FormatIso8601(Ticks aTicks) {
    const CivilTime c = ToCivil(aTicks);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buffer;
}

Ticks SystemLocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     std::min(local.tm_sec, 59)) +
           micros * 10;
}

}  // namespace calendar

Ticks Clock::Now() const {
    if (!mVirtual) return calendar::SystemLocalNow();
    return mBase + static_cast<Ticks>(std::llround(mAdvancedSeconds * TICKS_PER_SECOND));
}

void Clock::Set(Ticks aNow) {
    mVirtual = true;
    mBase = aNow;
    mAdvancedSeconds = 0;
}

void Clock::UseSystemTime() { mVirtual = false; }

void Clock::Advance(double aSeconds) { mAdvancedSeconds += aSeconds; }

}  // namespace eng
