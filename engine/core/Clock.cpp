/*
 * Turns calendar dates into ticks and back, reads and prints ISO 8601 text, and supplies the
 * device's local time. Conversions go through whole days: a civil date becomes a day number
 * counted from 0001-01-01 and is scaled to ticks, and the way back splits ticks into days and a
 * rest within the day. FromCivil and ToCivil hold the range checks that month arithmetic, parsing
 * and formatting rely on. Clock either passes the system time through or, after Set(), adds the
 * Advance() steps to a fixed base.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace eng {
namespace {

// DaysFromCivil gives -719162 for 0001-01-01, so adding this makes that date day 0.
constexpr std::int64_t DAYS_0001_TO_1970 = 719'162;
constexpr Ticks UNIX_EPOCH_TICKS = DAYS_0001_TO_1970 * TICKS_PER_DAY;
constexpr int MIN_YEAR = 1;
constexpr int MAX_YEAR = 9999;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so a leap day falls at the year's end and shifts no later
    // month. January and February therefore belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The division yields the pattern of 31 and 30 day months without a table. For 1 January, m +
    // 9 is 10 and (153 * 10 + 2) / 5 is 306, the length of March to December.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

struct Ymd {
    int y, m, d;
};

Ymd CivilFromDays(std::int64_t z) {
    z += 719'468;
    // Integer division truncates toward zero, so a negative day count is shifted first to get the
    // floor. That keeps doe within 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const auto doe = static_cast<unsigned>(z - era * 146'097);
    // Leap days passed so far are taken out before dividing by 365. For doe 1460, the leap day
    // ending the fourth year, 1459 / 365 gives 3, where 1460 / 365 would already give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

std::int64_t DaysSince0001(int y, int m, int d) {
    return DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + DAYS_0001_TO_1970;
}

// Reads exactly aCount digits at aPos; false when any is not a digit.
bool ReadDigits(std::string_view aText, std::size_t aPos, std::size_t aCount, int& aOut) {
    // Text that ends too early is refused as well, and aOut changes only on success. Callers ask
    // for at most 7 digits, which an int holds.
    if (aPos + aCount > aText.size()) return false;
    int value = 0;
    for (std::size_t i = aPos; i < aPos + aCount; ++i) {
        const char c = aText[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    aOut = value;
    return true;
}

}  // namespace

namespace calendar {

bool IsLeapYear(int aYear) { return (aYear % 4 == 0 && aYear % 100 != 0) || aYear % 400 == 0; }

int DaysInMonth(int aYear, int aMonth) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (aMonth < 1 || aMonth > 12) throw std::invalid_argument("month out of range: " + std::to_string(aMonth));
    return aMonth == 2 && IsLeapYear(aYear) ? 29 : DAYS[aMonth - 1];
}

Ticks FromCivil(int y, int mo, int d, int h, int mi, int s) {
    if (y < MIN_YEAR || y > MAX_YEAR) throw std::invalid_argument("year out of range: " + std::to_string(y));
    if (mo < 1 || mo > 12) throw std::invalid_argument("month out of range: " + std::to_string(mo));
    // The month has to be checked before this, since DaysInMonth would otherwise throw itself.
    if (d < 1 || d > DaysInMonth(y, mo)) throw std::invalid_argument("day out of range: " + std::to_string(d));
    if (h < 0 || h > 23) throw std::invalid_argument("hour out of range: " + std::to_string(h));
    if (mi < 0 || mi > 59) throw std::invalid_argument("minute out of range: " + std::to_string(mi));
    if (s < 0 || s > 59) throw std::invalid_argument("second out of range: " + std::to_string(s));
    const std::int64_t seconds = DaysSince0001(y, mo, d) * 86'400 + h * 3600 + mi * 60 + s;
    return seconds * TICKS_PER_SECOND;
}

CivilTime ToCivil(Ticks aTicks) {
    if (aTicks < 0 || aTicks > MAX_TICKS) throw std::out_of_range("ticks out of the calendar's range");
    const std::int64_t days = aTicks / TICKS_PER_DAY;
    const Ticks inDay = aTicks % TICKS_PER_DAY;
    const Ymd ymd = CivilFromDays(days - DAYS_0001_TO_1970);
    const std::int64_t secondOfDay = inDay / TICKS_PER_SECOND;
    return {ymd.y,
            ymd.m,
            ymd.d,
            static_cast<int>(secondOfDay / 3600),
            static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60),
            inDay % TICKS_PER_SECOND};
}

int DayOfYear(Ticks aTicks) {
    const CivilTime t = ToCivil(aTicks);
    return static_cast<int>(DaysSince0001(t.year, t.month, t.day) - DaysSince0001(t.year, 1, 1)) + 1;
}

Ticks AddMonths(Ticks aTicks, int aMonths) {
    const CivilTime t = ToCivil(aTicks);
    // Months are counted from year 0 in 64 bits, so a large aMonths cannot overflow. 2026-01-31
    // plus 1 gives 24313, which is year 2026 and month 2, and the day is clamped to 28.
    const std::int64_t monthIndex = static_cast<std::int64_t>(t.year) * 12 + (t.month - 1) + aMonths;
    const std::int64_t year = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    if (year < MIN_YEAR || year > MAX_YEAR) throw std::out_of_range("date out of the calendar's range");
    const int y = static_cast<int>(year);
    const int day = std::min(t.day, DaysInMonth(y, month));
    // FromCivil takes whole seconds only, so the time of day is carried over as ticks and keeps
    // its fraction.
    return FromCivil(y, month, day) + aTicks % TICKS_PER_DAY;
}

Ticks MidnightOf(int aYear, int aMonth, int aDay) { return FromCivil(aYear, aMonth, aDay); }

std::optional<Ticks> ParseIso8601(std::string_view aText) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The size test comes before the first direct index, so short text is refused without reading
    // past its end.
    if (!ReadDigits(aText, 0, 4, y) || aText.size() < 10 || aText[4] != '-' || !ReadDigits(aText, 5, 2, mo) ||
        aText[7] != '-' || !ReadDigits(aText, 8, 2, d))
        return std::nullopt;
    Ticks fraction = 0;
    if (aText.size() > 10) {
        if (aText.size() < 19 || aText[10] != 'T' || !ReadDigits(aText, 11, 2, h) || aText[13] != ':' ||
            !ReadDigits(aText, 14, 2, mi) || aText[16] != ':' || !ReadDigits(aText, 17, 2, s))
            return std::nullopt;
        if (aText.size() > 19) {
            // The text has at least 20 characters here, so this cannot wrap. A lone "." gives 0
            // digits and is refused.
            const std::size_t digits = aText.size() - 20;
            int value = 0;
            if (aText[19] != '.' || digits < 1 || digits > 7 || !ReadDigits(aText, 20, digits, value))
                return std::nullopt;
            fraction = value;
            // Scales the digits to ticks: ".5" reads as 5 and six more factors of 10 make
            // 5,000,000, half a second.
            for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
        }
    }
    // The digits may still name no real date, such as 30 February; FromCivil finds that out and
    // its exception becomes nullopt.
    try {
        return FromCivil(y, mo, d, h, mi, s) + fraction;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<Ticks> ParseClockSetting(std::string_view aText, std::string& aWhy) {
    const auto ticks = ParseIso8601(aText);
    if (!ticks) {
        aWhy = "needs a local date and time such as 2026-12-20T18:00:00";
        return std::nullopt;
    }
    if (*ticks > LATEST_CLOCK_SETTING) {
        aWhy = "must be from 0001-01-01T00:00:00 to 9998-12-31T23:59:59";
        return std::nullopt;
    }
    return ticks;
}

std::string FormatIso8601(Ticks aTicks) {
    const CivilTime t = ToCivil(aTicks);
    char text[40];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                               t.hour, t.minute, t.second);
    if (t.subSecondTicks != 0) {
        // Trailing zeros are cut, so 5,000,000 ticks print as ".5". The loop stops before the
        // point because a non-zero fraction has a non-zero digit.
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ".%07lld",
                                static_cast<long long>(t.subSecondTicks));
        while (text[length - 1] == '0') --length;
    }
    return std::string(text, static_cast<std::size_t>(length));
}

Ticks SystemLocalNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // Adding the UTC offset gives wall clock time, which jumps when the offset changes, for
    // example at daylight saving.
    const std::int64_t localSeconds = static_cast<std::int64_t>(now.tv_sec) + local.tm_gmtoff;
    return UNIX_EPOCH_TICKS + localSeconds * TICKS_PER_SECOND + now.tv_nsec / 100;
}

}  // namespace calendar

Ticks Clock::Now() const {
    if (!mVirtual) return calendar::SystemLocalNow();
    // The compensation is added only here, so the small parts lost in single steps still count
    // before the one rounding to ticks.
    const double seconds = mAdvancedSeconds + mAdvanceCompensation;
    const double ticks = seconds * static_cast<double>(TICKS_PER_SECOND);
    // Past the calendar's end the clock stops there (a conversion beyond it would overflow).
    if (ticks >= static_cast<double>(MAX_TICKS - mBase)) return MAX_TICKS;
    return mBase + static_cast<Ticks>(std::llround(ticks));
}

// Clearing both parts of the sum makes Now() return exactly aNow until the next Advance().
void Clock::Set(Ticks aNow) {
    mVirtual = true;
    mBase = aNow;
    mAdvancedSeconds = 0.0;
    mAdvanceCompensation = 0.0;
}

void Clock::UseSystemTime() {
    mVirtual = false;
    mAdvancedSeconds = 0.0;
    mAdvanceCompensation = 0.0;
}

bool Clock::IsVirtual() const { return mVirtual; }

void Clock::Advance(double aSeconds) {
    // One NaN or infinity would stay in the sum until the next Set().
    if (!mVirtual || !std::isfinite(aSeconds)) return;
    // Neumaier summation: the lost low-order part of each addition is kept apart.
    const double sum = mAdvancedSeconds + aSeconds;
    // The smaller operand is the one that loses digits. At 1e16, adding 1 leaves the sum
    // unchanged, and the 1 goes to the compensation.
    if (std::fabs(mAdvancedSeconds) >= std::fabs(aSeconds))
        mAdvanceCompensation += (mAdvancedSeconds - sum) + aSeconds;
    else
        mAdvanceCompensation += (aSeconds - sum) + mAdvancedSeconds;
    mAdvancedSeconds = sum;
}

int Clock::DayOfYear() const { return calendar::DayOfYear(Now()); }

}  // namespace eng
