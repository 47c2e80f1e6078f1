#pragma once
// The desks' record of redeemed codes and of refusals: an embedded SQLite file
// for one desk, a PostgreSQL database for several. Both hold the same schema,
// brought up to date by numbered migrations when a ledger is opened, and
// speak only through prepared statements. A redemption is one insert under
// the unique key of the code, so of two desks storing the same code at the
// same moment exactly one succeeds.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/desk/SnowflakeCode.h"

namespace game::desk {

// The schema version this program writes; a ledger of a later one is not opened.
constexpr int LEDGER_SCHEMA_VERSION = 1;
// Refused texts are kept up to this many bytes (with their full length).
constexpr std::size_t KEPT_REFUSED_BYTES = 256;

struct RedemptionRow {
    SnowflakeCode code;
    std::string desk;
    eng::Ticks redeemedAt = 0;
};

struct RedeemResult {
    enum class EKind { Stored, AlreadyRedeemed, CooldownRunning, NotRecorded } kind = EKind::NotRecorded;
    std::int64_t id = 0;        // Stored: the new row
    std::string otherDesk;      // AlreadyRedeemed, CooldownRunning: the earlier redemption's desk...
    eng::Ticks otherAt = 0;     // ...and when it was redeemed
    eng::Ticks otherMade = 0;   // CooldownRunning: when the earlier code was made
    std::string why;            // NotRecorded: the database's reason
};

struct UndoResult {
    enum class EKind { Undone, NothingToUndo, NotRecorded } kind = EKind::NothingToUndo;
    std::string code;  // Undone: the code that may now be redeemed again
    std::string why;   // NotRecorded: the database's reason
};

struct LedgerReport {
    std::vector<std::pair<eng::Ticks, std::int64_t>> perDay;  // local midnight, redemptions
    std::map<std::string, std::int64_t> perConstellation;
    std::map<std::string, std::int64_t> perDesk;
    std::map<std::string, std::int64_t> refusals;  // reason key -> count
    std::int64_t undone = 0;
};

class Ledger {
public:
    virtual ~Ledger() = default;
    // Stores the redemption unless the same code is already redeemed (and not
    // undone), or, given a cooldown, a code of the same constellation made less
    // than that long before or after it was. Never Stored unless the row was committed.
    virtual RedeemResult Redeem(const RedemptionRow& aRow, std::optional<eng::Ticks> aCooldown) = 0;
    // Marks redemption aId of aDesk as undone at aAt (the row stays, marked).
    virtual UndoResult Undo(std::int64_t aId, const std::string& aDesk, eng::Ticks aAt) = 0;
    // Keeps a refusal for the report: the text's first KEPT_REFUSED_BYTES bytes, as bytes.
    virtual bool RecordRefusal(const std::string& aDesk, eng::Ticks aAt, ERefusal aReason, std::string_view aText,
                               std::string& aWhy) = 0;
    // Redemptions (not undone) and refusals from aSince on.
    virtual std::optional<LedgerReport> Report(eng::Ticks aSince, std::string& aWhy) = 0;
};

// "postgresql://..." or "postgres://..." (or a libpq "key=value" string
// starting with "host=" / "dbname="): PostgreSQL; anything else is a SQLite file,
// made with its folder when missing. Nullptr and the reason when it cannot be opened.
std::unique_ptr<Ledger> OpenLedger(const std::string& aWhere, std::string& aWhy);
bool IsPostgresAddress(const std::string& aWhere);
// A PostgreSQL address with any password replaced by "***".
std::string RedactAddress(const std::string& aWhere);

}  // namespace game::desk
