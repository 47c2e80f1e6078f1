#pragma once
// The contest's own calendar: where now lies against the venue's window, and
// what the menu and the contest popups say in place of their invitation when
// the window is not open.
//
// The window is open strictly after midnight of the unlock day and strictly
// before midnight of the lock day, both in the current year. Outside it, the
// contest "has ended" when the last window's end is nearer than the next
// window's start (3 January after a December contest), and "opens on ..."
// otherwise (20 November).
#include <string>

#include "engine/core/Clock.h"
#include "game/base/SkyTypes.h"

namespace eng {
class Localization;
}  // namespace eng

namespace game {

enum class EContestPhase {
    Open,        // inside the window
    NotYetOpen,  // the next window is nearer than the last one
    Ended,       // the last window is nearer than the next one
    NeverOpen,   // the lock day is not after the unlock day: no window, ever
};

// Midnight of a month and day in aYear; a day the year lacks (29 February) is its month's last day.
[[nodiscard]] eng::Ticks MidnightInYear(int aYear, const Month_Day& aDay);
// Where aNow lies against the window of aUnlock and aLock. Throws std::invalid_argument
// or std::out_of_range for a day that is no day of the year or a time past the calendar.
[[nodiscard]] EContestPhase ContestPhaseAt(eng::Ticks aNow, const Month_Day& aUnlock, const Month_Day& aLock);

// What is said in place of the invitation outside the window ("" inside it).
[[nodiscard]] std::string ContestPhaseText(EContestPhase aPhase, const Month_Day& aUnlock, const eng::Localization& aLoc);

constexpr const char* CONTEST_ENDED_TERM = "Localization/contest_calendar_ended";
constexpr const char* CONTEST_OPENS_ON_TERM = "Localization/contest_calendar_opensOn";  // "{0}": the day, "30 November"
constexpr const char* CONTEST_CLOSED_TERM = "Localization/contest_calendar_closed";
// The first of a month where a language writes it apart ("1er" in French).
constexpr const char* FIRST_OF_MONTH_TERM = "Localization/calendar_firstOfMonth";
// The month's names: this prefix and 1 to 12.
constexpr const char* MONTH_TERM_PREFIX = "Localization/calendar_month";

// A day of a month in words, "30 November" / "1er décembre", the two joined by aSeparator.
[[nodiscard]] std::string DayOfMonthText(int aMonth, int aDay, const eng::Localization& aLoc,
                                         const std::string& aSeparator = " ");

}  // namespace game
