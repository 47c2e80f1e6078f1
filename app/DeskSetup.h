#pragma once
// What every desk command starts from: the venue's settings, the staff's
// texts, this desk's name and its ledger.
#include <memory>
#include <optional>
#include <string>

#include "app/DeskCommand.h"
#include "engine/core/Clock.h"
#include "engine/loc/Localization.h"
#include "game/desk/Desk.h"

namespace app {

struct DeskSetup {
    game::desk::DeskSettings settings;
    std::unique_ptr<eng::Localization> texts;
    std::string name;
    std::string ledgerWhere;                    // safe to show (no password)
    std::unique_ptr<game::desk::Ledger> ledger; // none when it cannot be opened...
    std::string ledgerError;                    // ...and why
};

// Nullopt (after an "error: ..." line) on a usage or content error; aStatus is then the exit status.
std::optional<DeskSetup> PrepareDesk(const DeskOptions& aOptions, int& aStatus);
// The default ledger: <data folder>/desk/ledger.sqlite.
std::string DefaultLedger(const std::string& aDataDir);
// --clock, when given, else the machine's local time; nullopt after an error line.
std::optional<eng::Ticks> DeskClockStart(const DeskOptions& aOptions);

int RunDeskWindow(const DeskOptions& aOptions);

}  // namespace app
