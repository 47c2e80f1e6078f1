#pragma once
// One welcome desk: reads a code's text, judges it by the venue's rule and
// redeems it in the ledger. An acceptance is only ever given for a row the
// ledger has committed; when the ledger cannot be written the verdict is
// NotRecorded ("do not hand out").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/desk/Ledger.h"
#include "game/desk/SnowflakeCode.h"

namespace eng {
class Localization;
}

namespace game::desk {

struct Verdict {
    bool accepted = false;
    ERefusal reason = ERefusal::Malformed;  // when refused
    std::string text;                       // what was read, as read
    std::optional<SnowflakeCode> code;      // when the text is a code of the 21
    eng::Ticks judgedAt = 0;
    std::int64_t redemptionId = 0;          // accepted: the ledger's row
    std::string otherDesk;                  // AlreadyRedeemed, CooldownRunning: the earlier redemption
    eng::Ticks otherAt = 0;
    eng::Ticks nextAllowed = 0;             // CooldownRunning: when this constellation may be rewarded again
    std::string why;                        // NotRecorded: the ledger's reason (for the log, not the visitor)
};

class Desk {
public:
    Desk(Ledger& aLedger, DeskSettings aSettings, std::string aName);

    Verdict Check(std::string_view aText, eng::Ticks aNow);
    // Undoes this desk's last acceptance (a staff mistake); the row stays, marked undone.
    UndoResult UndoLast(eng::Ticks aNow);

private:
    Verdict Refuse(Verdict aVerdict, ERefusal aReason);

    Ledger& mLedger;
    DeskSettings mSettings;
    std::string mName;
    std::int64_t mLastAccepted = 0;
};

// The desk's settings from content/venue.json: deskFreshSeconds,
// deskClockToleranceSeconds, deskOnePerCooldown (all optional) and the
// snowflake cooldown. Throws std::runtime_error naming the file and the problem.
DeskSettings LoadDeskSettings(const std::filesystem::path& aContentDir);
DeskSettings ParseDeskSettings(std::string_view aVenueJson, const std::string& aSource);

// A desk's name: 1 to 64 letters, digits, spaces, '.', '_' or '-'.
bool IsValidDeskName(std::string_view aName);

// The staff's texts of a verdict (content/loc, "Localization/desk_..." terms).
struct VerdictTexts {
    std::string headline;  // "Hand out: Bear" / "Refused"
    std::string detail;    // how long ago the code was made, or why it is refused
};
VerdictTexts DescribeVerdict(const Verdict& aVerdict, const eng::Localization& aTexts);
// "Undone: Bear:639... can be redeemed again", "Nothing to undo", or "not recorded".
std::string DescribeUndo(const UndoResult& aUndo, const eng::Localization& aTexts);
std::string ConstellationTitle(EConstellation aConstellation, const eng::Localization& aTexts);
// "2026-12-20 18:03:07"
std::string FormatLocalTime(eng::Ticks aTicks);
// Reads content/loc/*.json into aTexts; false with the reason.
bool LoadDeskTexts(const std::filesystem::path& aContentDir, eng::Localization& aTexts, std::string& aWhy);

}  // namespace game::desk
