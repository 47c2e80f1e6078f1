#pragma once
// The welcome desk's rule for a snowflake code: its text is a constellation's
// name, a colon and the local time it was made, in ticks. The text carries no
// secret, so the rule can only tell a fresh code from a stale one and, with
// the ledger, a first showing from a second one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "game/base/SkyTypes.h"

namespace game::desk {

// Why a desk refuses a code. The names are the report's and --json's keys (ReasonKey).
enum class ERefusal {
    Malformed,        // not NAME:TICKS
    UnknownName,      // NAME:TICKS, but NAME is none of the 21 constellations
    TooOld,           // made more than the freshness limit ago
    FromTheFuture,    // made later than now plus the clock tolerance
    AlreadyRedeemed,  // this very code was redeemed before
    CooldownRunning,  // (venue setting) this constellation was rewarded within the cooldown
    NotRecorded,      // the ledger could not be written: nothing may be handed out
};

std::string_view ReasonKey(ERefusal aReason);  // "malformed", "unknown-name", ...
std::optional<ERefusal> ReasonFromKey(std::string_view aKey);

struct SnowflakeCode {
    EConstellation constellation = EConstellation::Last;
    eng::Ticks made = 0;
    // The canonical text (name, colon, ticks without leading zeros): the ledger's unique key.
    std::string Text() const;
};

struct ParsedCode {
    std::optional<SnowflakeCode> code;
    ERefusal refusal = ERefusal::Malformed;  // when there is no code
};

// Reads a code exactly as the game writes it; anything else is Malformed (a
// second spelling of the same moment, "Bear:0638...", would otherwise be a second code).
ParsedCode ParseSnowflakeCode(std::string_view aText);

// The desk's venue settings (content/venue.json, all optional).
struct DeskSettings {
    int freshSeconds = 120;           // deskFreshSeconds: the code is shown 12 s, and a queue takes time
    int clockToleranceSeconds = 300;  // deskClockToleranceSeconds: a phone's clock running ahead
    bool onePerCooldown = false;      // deskOnePerCooldown: one reward per constellation per cooldown
    double cooldownSeconds = 3600;    // the snowflake cooldown the player sees (snowflakeCooldownSeconds)
};

// Freshness alone: nullopt when a code made at aMade may be redeemed at aNow.
// Exactly at either limit is still accepted.
std::optional<ERefusal> JudgeFreshness(eng::Ticks aMade, eng::Ticks aNow, const DeskSettings& aSettings);

}  // namespace game::desk
