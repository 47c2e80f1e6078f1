/*
 * Judges snowflake codes at a redemption desk and words the outcome for the staff. Check takes a
 * text through parsing, freshness and the ledger in that order, and the first failure ends in
 * Refuse, which also notes it in the ledger. An accepted redemption's id is remembered so that
 * UndoLast can take back that one. The settings come from the venue file, where a bad desk value
 * throws, and the Describe functions turn results into translated texts by filling placeholders
 * such as {name}.
 */
#include "game/desk/Desk.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/loc/Localization.h"
#include "game/camera/Venue.h"

namespace game::desk {
namespace {

constexpr int MAX_DESK_NAME = 64;
constexpr int MAX_SETTING_SECONDS = 86'400;

std::string Replaced(std::string aText, std::string_view aKey, const std::string& aValue) {
    // The search goes on behind the inserted value, so a value that itself contains the key is not
    // replaced again and cannot keep the loop going.
    for (std::size_t at = aText.find(aKey); at != std::string::npos; at = aText.find(aKey, at + aValue.size()))
        aText.replace(at, aKey.size(), aValue);
    return aText;
}

// "45 s", "4 min 5 s", "50 h 3 min": units that read the same in English and French.
std::string Duration(eng::Ticks aTicks) {
    // The sign is dropped because a code may be dated slightly after the desk's clock. Each form
    // cuts off what is below its smaller unit: 3725 seconds read "1 h 2 min", without the last 5
    // seconds.
    const std::int64_t seconds = std::llabs(aTicks) / eng::TICKS_PER_SECOND;
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600) return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
}

// Without a default case, a compiler that warns about unhandled enum values can point here when a
// reason is added; the return after the switch covers values outside the enum.
const char* TermOf(ERefusal aReason) {
    switch (aReason) {
        case ERefusal::Malformed: return "Localization/desk_refused_malformed";
        case ERefusal::UnknownName: return "Localization/desk_refused_unknownName";
        case ERefusal::TooOld: return "Localization/desk_refused_tooOld";
        case ERefusal::FromTheFuture: return "Localization/desk_refused_fromTheFuture";
        case ERefusal::AlreadyRedeemed: return "Localization/desk_refused_alreadyRedeemed";
        case ERefusal::CooldownRunning: return "Localization/desk_refused_cooldownRunning";
        case ERefusal::NotRecorded: return "Localization/desk_refused_notRecorded";
    }
    return "";
}

int SecondsSetting(const nlohmann::json& aJson, const char* aKey, int aDefault, int aMin, const std::string& aSource) {
    // A missing key is normal and gives the default; a present but bad one throws, so a typing
    // error in the file is not silently ignored.
    if (!aJson.contains(aKey)) return aDefault;
    const nlohmann::json& value = aJson[aKey];
    // Compared in 64 bits, so a number too large for int is refused instead of wrapping into the
    // range. The lower bound is the caller's: 1 for the freshness, 0 for the clock tolerance.
    if (!value.is_number_integer() || value.get<std::int64_t>() < aMin || value.get<std::int64_t>() > MAX_SETTING_SECONDS)
        throw std::runtime_error(aSource + ": " + aKey + " must be a whole number of seconds from " +
                                 std::to_string(aMin) + " to " + std::to_string(MAX_SETTING_SECONDS));
    return value.get<int>();
}

}  // namespace

// The ledger is held by reference and must outlive the desk; the settings are a copy, so later
// changes to the caller's do not reach it.
Desk::Desk(Ledger& aLedger, DeskSettings aSettings, std::string aName)
    : mLedger(aLedger), mSettings(aSettings), mName(std::move(aName)) {}

Verdict Desk::Refuse(Verdict aVerdict, ERefusal aReason) {
    aVerdict.accepted = false;
    aVerdict.reason = aReason;
    // Kept for the report; a ledger that cannot take it has said so on the redemption side already.
    std::string ignored;
    // NotRecorded means that the ledger has just failed to write, so no second write is tried. For
    // the other reasons the result is dropped: the refusal stands whether or not it was noted.
    if (aReason != ERefusal::NotRecorded) mLedger.RecordRefusal(mName, aVerdict.judgedAt, aReason, aVerdict.text, ignored);
    return aVerdict;
}

Verdict Desk::Check(std::string_view aText, eng::Ticks aNow) {
    Verdict verdict;
    verdict.text = std::string(aText);
    verdict.judgedAt = aNow;
    const ParsedCode parsed = ParseSnowflakeCode(aText);
    // The verdict leaves here without a code, which is why DescribeVerdict tests for one before it
    // uses the name or the age.
    if (!parsed.code) return Refuse(std::move(verdict), parsed.refusal);
    verdict.code = parsed.code;
    // Judged before the ledger is asked, so a stale code cannot take up a redemption.
    if (const auto late = JudgeFreshness(parsed.code->made, aNow, mSettings)) return Refuse(std::move(verdict), *late);

    std::optional<eng::Ticks> cooldown;
    // The setting is in seconds and the ledger works in ticks. Left empty when the
    // one-per-cooldown rule is off, which the ledger call receives as no cooldown.
    if (mSettings.onePerCooldown)
        cooldown = static_cast<eng::Ticks>(std::llround(mSettings.cooldownSeconds * eng::TICKS_PER_SECOND));
    const RedeemResult result = mLedger.Redeem({*parsed.code, mName, aNow}, cooldown);
    switch (result.kind) {
        case RedeemResult::EKind::Stored:
            verdict.accepted = true;
            verdict.redemptionId = result.id;
            // Only the latest acceptance is kept, so an earlier one can no longer be undone from
            // here. A refusal leaves it alone, and it still refers to the last accepted code.
            mLastAccepted = result.id;
            return verdict;
        case RedeemResult::EKind::AlreadyRedeemed:
            verdict.otherDesk = result.otherDesk;
            verdict.otherAt = result.otherAt;
            return Refuse(std::move(verdict), ERefusal::AlreadyRedeemed);
        case RedeemResult::EKind::CooldownRunning:
            verdict.otherDesk = result.otherDesk;
            verdict.otherAt = result.otherAt;
            // Counted from when the other code was made, not from when it was redeemed: made at
            // 14:00 and redeemed at 14:20 with a cooldown of one hour, it allows the next at
            // 15:00. Using *cooldown relies on the ledger giving this result only when it was
            // passed one.
            verdict.nextAllowed = result.otherMade + *cooldown;
            return Refuse(std::move(verdict), ERefusal::CooldownRunning);
        case RedeemResult::EKind::NotRecorded:
            verdict.why = result.why;
            return Refuse(std::move(verdict), ERefusal::NotRecorded);
    }
    return verdict;
}

UndoResult Desk::UndoLast(eng::Ticks aNow) {
    // Zero stands for no redemption to undo, so the ledger is not asked.
    if (mLastAccepted == 0) return {};
    UndoResult result = mLedger.Undo(mLastAccepted, mName, aNow);
    // One press undoes one redemption; a ledger that could not be written keeps it for the next press.
    if (result.kind != UndoResult::EKind::NotRecorded) mLastAccepted = 0;
    return result;
}

DeskSettings ParseDeskSettings(std::string_view aVenueJson, const std::string& aSource) {
    // Runs first because it throws on text that is no JSON object or has no usable address; the
    // desk's own keys are looked up only after that.
    const Venue venue = ParseVenue(aVenueJson, aSource);
    // Parsed a second time because Venue does not carry the desk's keys.
    const nlohmann::json json = nlohmann::json::parse(aVenueJson);  // ParseVenue has checked it is an object
    DeskSettings settings;
    settings.freshSeconds = SecondsSetting(json, "deskFreshSeconds", settings.freshSeconds, 1, aSource);
    settings.clockToleranceSeconds =
        SecondsSetting(json, "deskClockToleranceSeconds", settings.clockToleranceSeconds, 0, aSource);
    if (json.contains("deskOnePerCooldown")) {
        if (!json["deskOnePerCooldown"].is_boolean())
            throw std::runtime_error(aSource + ": deskOnePerCooldown must be true or false");
        settings.onePerCooldown = json["deskOnePerCooldown"].get<bool>();
    }
    // Taken from the venue rather than from a desk key. Unlike the desk's values, a bad cooldown
    // does not throw here: the venue keeps its default of 3600 seconds.
    settings.cooldownSeconds = venue.snowflakeCooldownSeconds;
    return settings;
}

DeskSettings LoadDeskSettings(const std::filesystem::path& aContentDir) {
    const std::filesystem::path file = aContentDir / "venue.json";
    // Binary mode keeps the bytes as they are in the file, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return ParseDeskSettings(text.str(), file.string());
}

bool IsValidDeskName(std::string_view aName) {
    // The limit counts bytes, which equal characters here because the loop below admits only
    // ASCII; an accented letter is refused.
    if (aName.empty() || aName.size() > MAX_DESK_NAME) return false;
    for (char c : aName)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

std::string FormatLocalTime(eng::Ticks aTicks) {
    try {
        // The part below a whole second is taken off first, so the text carries no fraction.
        std::string text = eng::calendar::FormatIso8601(aTicks - aTicks % eng::TICKS_PER_SECOND);
        // The date takes the first ten characters, so index 10 is the "T" between date and time; a
        // space reads better on the screen.
        if (text.size() > 10) text[10] = ' ';
        return text;
    } catch (const std::exception&) {
        // A time that cannot be formatted shows as "?" instead of losing the whole verdict text.
        return "?";
    }
}

std::string ConstellationTitle(EConstellation aConstellation, const eng::Localization& aTexts) {
    const std::string name(ToString(aConstellation));
    const std::string title = aTexts.Translate("Localization/constellation_" + name);
    // An empty translation falls back to the enum's name, so the staff still see which
    // constellation it is.
    return title.empty() ? name : title;
}

VerdictTexts DescribeVerdict(const Verdict& aVerdict, const eng::Localization& aTexts) {
    VerdictTexts out;
    const std::string name = aVerdict.code ? ConstellationTitle(aVerdict.code->constellation, aTexts) : "";
    if (aVerdict.accepted) {
        out.headline = Replaced(aTexts.Translate("Localization/desk_accepted"), "{name}", name);
        // An accepted verdict has a code, since Check sets it before it asks the ledger.
        out.detail = Replaced(aTexts.Translate("Localization/desk_madeAgo"), "{age}",
                              Duration(aVerdict.judgedAt - aVerdict.code->made));
        return out;
    }
    out.headline = aTexts.Translate("Localization/desk_refused");
    std::string detail = aTexts.Translate(TermOf(aVerdict.reason));
    // Each placeholder is tried whatever the reason: a text that lacks one comes back unchanged,
    // so a translation is free to use only those it needs.
    detail = Replaced(detail, "{name}", name);
    detail = Replaced(detail, "{desk}", aVerdict.otherDesk);
    detail = Replaced(detail, "{time}", FormatLocalTime(aVerdict.otherAt));
    detail = Replaced(detail, "{next}", FormatLocalTime(aVerdict.nextAllowed));
    // The age is worked out from the code, so a text that could not be parsed skips this step.
    if (aVerdict.code) detail = Replaced(detail, "{age}", Duration(aVerdict.judgedAt - aVerdict.code->made));
    out.detail = detail;
    return out;
}

std::string DescribeUndo(const UndoResult& aUndo, const eng::Localization& aTexts) {
    switch (aUndo.kind) {
        case UndoResult::EKind::Undone: return Replaced(aTexts.Translate("Localization/desk_undone"), "{code}", aUndo.code);
        case UndoResult::EKind::NothingToUndo: return aTexts.Translate("Localization/desk_nothingToUndo");
        // Shares the refusal's wording, as the cause is the same: the ledger could not be written.
        case UndoResult::EKind::NotRecorded: return aTexts.Translate("Localization/desk_refused_notRecorded");
    }
    return "";
}

bool LoadDeskTexts(const std::filesystem::path& aContentDir, eng::Localization& aTexts, std::string& aWhy) {
    // Stops at the first language that fails, with the reason in aWhy. If French fails, English
    // has already been passed to aTexts, so on false the caller should not count on it being
    // untouched.
    for (const char* language : {"en", "fr"}) {
        const std::filesystem::path file = aContentDir / "loc" / (std::string(language) + ".json");
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            aWhy = file.string() + ": cannot be read";
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            aTexts.LoadTable(language, file.string(), text.str());
        } catch (const std::exception& e) {
            aWhy = e.what();
            return false;
        }
    }
    return true;
}

}  // namespace game::desk
