/*
 * Places a moment against a window of days that repeats each year, and turns the answer into
 * translated words. ContestPhaseAt builds this year's window and, outside it, weighs the distances
 * to the neighbouring windows; ContestPhaseText then picks the sentence and fills in the unlock
 * day through DayOfMonthText. No state is kept between calls.
 */
#include "game/menus/ContestCalendar.h"

#include "engine/log/Format.h"
#include "engine/loc/Localization.h"

namespace game {

eng::Ticks MidnightInYear(int aYear, const Month_Day& aDay) {
    const int last = eng::calendar::DaysInMonth(aYear, aDay.month);
    return eng::calendar::MidnightOf(aYear, aDay.month, aDay.day > last ? last : aDay.day);
}

namespace {

constexpr const char* NO_BREAK_SPACE = "\u00A0";

// The window of aYear, or none when its lock day is not after its unlock day.
struct Window {
    eng::Ticks unlock = 0;
    eng::Ticks lock = 0;
    [[nodiscard]] bool Exists() const { return lock > unlock; }
};

Window WindowOf(int aYear, const Month_Day& aUnlock, const Month_Day& aLock) {
    // Gives the empty window past either end of the calendar, so ContestPhaseAt can ask for year -
    // 1 or year + 1 without a check of its own.
    if (aYear < 1 || aYear > 9999) return {};
    return {MidnightInYear(aYear, aUnlock), MidnightInYear(aYear, aLock)};
}

}  // namespace

EContestPhase ContestPhaseAt(eng::Ticks aNow, const Month_Day& aUnlock, const Month_Day& aLock) {
    const int year = eng::calendar::ToCivil(aNow).year;
    const Window thisYear = WindowOf(year, aUnlock, aLock);
    if (!thisYear.Exists()) return EContestPhase::NeverOpen;
    if (aNow > thisYear.unlock && aNow < thisYear.lock) return EContestPhase::Open;
    // The window that ended last and the one that opens next.
    const Window before = aNow <= thisYear.unlock ? WindowOf(year - 1, aUnlock, aLock) : thisYear;
    const Window after = aNow <= thisYear.unlock ? thisYear : WindowOf(year + 1, aUnlock, aLock);
    // A neighbour can be missing though this year has a window: from 28 to 29 February there is
    // one in 2024 but none in 2023 or 2025.
    if (!before.Exists()) return EContestPhase::NotYetOpen;
    if (!after.Exists()) return EContestPhase::Ended;
    // With a window of 1 to 24 December, 3 January lies 10 days after the lock and 332 before the
    // unlock, so Ended; a tie gives NotYetOpen.
    return aNow - before.lock < after.unlock - aNow ? EContestPhase::Ended : EContestPhase::NotYetOpen;
}

std::string DayOfMonthText(int aMonth, int aDay, const eng::Localization& aLoc, const std::string& aSeparator) {
    const std::string day = aDay == 1 ? aLoc.Translate(FIRST_OF_MONTH_TERM) : std::to_string(aDay);
    return day + aSeparator + aLoc.Translate(std::string(MONTH_TERM_PREFIX) + std::to_string(aMonth));
}

std::string ContestPhaseText(EContestPhase aPhase, const Month_Day& aUnlock, const eng::Localization& aLoc) {
    switch (aPhase) {
        case EContestPhase::Open: return {};
        case EContestPhase::Ended: return aLoc.Translate(CONTEST_ENDED_TERM);
        case EContestPhase::NeverOpen: return aLoc.Translate(CONTEST_CLOSED_TERM);
        case EContestPhase::NotYetOpen: break;
    }
    const std::string sentence = aLoc.Translate(CONTEST_OPENS_ON_TERM);
    try {
        // "30 November" never split over two lines.
        return eng::Format(sentence, DayOfMonthText(aUnlock.month, aUnlock.day, aLoc, NO_BREAK_SPACE));
    } catch (const eng::FormatError&) {
        return aLoc.Translate(CONTEST_CLOSED_TERM);  // a translation with a broken placeholder still says no
    }
}

}  // namespace game
