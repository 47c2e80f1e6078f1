#pragma once
// skyhunt desk: the venue's welcome desk. `desk` opens its window (camera,
// verdict, undo key); `desk check TEXT... | --image FILE...` judges codes for
// scripts; `desk report` sums the ledger up.
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

struct DeskOptions {
    std::string ledger;     // SQLite file or postgresql://...; default under the data folder
    std::string desk;       // this desk's name in the ledger
    std::string dataDir;
    std::string contentDir;
    std::string clock;      // fixed "now" for check; the window's clock starts there
    std::string lang;
    std::string camera;     // the window's camera, as in play
    std::string script;     // the window's automation script
    std::string screenshotDir;
    long frames = 0;
    bool headless = false;  // the window's screen off-screen, in virtual time (tests, screenshots)
    std::string audioOut;   // headless: what the desk's sounds played, as WAV
    // check
    std::vector<std::string> texts;
    std::vector<std::string> images;
    bool json = false;
    // report
    bool csv = false;
    std::string since;
};

struct DeskCommands {
    CLI::App* desk = nullptr;
    CLI::App* check = nullptr;
    CLI::App* report = nullptr;
};

DeskCommands AddDeskCommand(CLI::App& aCli, DeskOptions& aOptions);
// Runs whichever of the desk's commands was given.
int RunDesk(const DeskCommands& aCommands, DeskOptions aOptions);

// Exit status: every code accepted 0; a code refused (or not recorded) 1;
// usage 2; the ledger cannot be opened 3 (every code is then "not recorded").
int RunDeskCheck(const DeskOptions& aOptions, std::ostream& aOut);
int RunDeskReport(const DeskOptions& aOptions, std::ostream& aOut);

}  // namespace app
