/*
 * Declares the welcome desk's command line and carries out its two text commands. PrepareDesk
 * builds what they share: settings, texts in the staff's language and the ledger. RunDeskCheck
 * gathers code texts from arguments and pictures, has a Desk judge them against the ledger and
 * prints a verdict for each; RunDeskReport prints the ledger's counts as text or CSV. A ledger
 * that does not open is no failure of PrepareDesk: the setup comes back without one, and each
 * command decides what that means.
 */
#include "app/DeskCommand.h"

#include <unistd.h>

#include <iostream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/DeskSetup.h"
#include "engine/media/PictureFile.h"
#include "engine/media/QrReader.h"

namespace app {
namespace {

namespace desk = game::desk;

constexpr int USAGE_ERROR = 2;
// Kept apart from 1, which a check also returns for a refused code, so that a script can tell a
// ledger out of reach from a bad code.
constexpr int LEDGER_UNAVAILABLE = 3;

// This machine's name as a desk name, or "desk" when it makes none.
std::string DefaultDeskName() {
    // Zero-filled and read with one byte to spare, so the name is terminated even if the system
    // cuts a long one short.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && desk::IsValidDeskName(host)) return host;
    return "desk";
}

std::string Dump(const nlohmann::json& aJson) {
    // Texts read off a screen need not be UTF-8: shown with replacement characters.
    return aJson.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Bytes a terminal should not act on, shown as \xNN.
std::string Printable(std::string_view aText) {
    // Works on bytes, so an escape character becomes \x1B and a UTF-8 é becomes \xC3\xA9. No more
    // than the first 200 bytes are shown, followed by the full length. The loop variable is
    // unsigned because a negative char would pass through %02X as a long run of F digits.
    std::string out;
    for (unsigned char c : aText.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    if (aText.size() > 200) out += "... (" + std::to_string(aText.size()) + " bytes)";
    return out;
}

// Text, accepted, reason, desk, at and message are in each line; the other keys appear only when
// the verdict has something for them, so a reader must expect them to be absent. The reason is
// null for an accepted code.
nlohmann::json VerdictJson(const desk::Verdict& aVerdict, const desk::VerdictTexts& aTexts, const std::string& aDesk) {
    nlohmann::json line;
    line["text"] = aVerdict.text;
    line["accepted"] = aVerdict.accepted;
    line["reason"] = aVerdict.accepted ? nlohmann::json(nullptr) : nlohmann::json(desk::ReasonKey(aVerdict.reason));
    line["desk"] = aDesk;
    line["at"] = desk::FormatLocalTime(aVerdict.judgedAt);
    if (aVerdict.code) {
        line["constellation"] = std::string(game::ToString(aVerdict.code->constellation));
        line["made"] = desk::FormatLocalTime(aVerdict.code->made);
        // Converted to double before the division, so parts of a second survive: an age of two and
        // a half seconds is 2.5, not 2.
        line["ageSeconds"] = static_cast<double>(aVerdict.judgedAt - aVerdict.code->made) / eng::TICKS_PER_SECOND;
    }
    // Filled in when the verdict names another desk; the time belongs to that redemption, not to
    // this check.
    if (!aVerdict.otherDesk.empty()) {
        line["redeemedAt"] = aVerdict.otherDesk;
        line["redeemedOn"] = desk::FormatLocalTime(aVerdict.otherAt);
    }
    if (aVerdict.accepted) line["redemption"] = aVerdict.redemptionId;
    if (!aVerdict.why.empty()) line["ledgerError"] = aVerdict.why;
    line["message"] = aTexts.headline + ": " + aTexts.detail;
    return line;
}

// "accepted Bear:638... Hand out the reward: Bear. Code made 5 s ago"
std::string VerdictLine(const desk::Verdict& aVerdict, const desk::VerdictTexts& aTexts) {
    // Both words are padded to nine characters so that the code texts line up under each other.
    // The text came from outside and goes through Printable.
    std::string line = aVerdict.accepted ? "accepted " : "refused  ";
    line += Printable(aVerdict.text) + "  " + aTexts.headline + ". " + aTexts.detail;
    if (!aVerdict.why.empty()) line += " (" + aVerdict.why + ")";
    return line;
}

// CSV fields: quoted when needed, and a leading = + - @ defused for spreadsheets.
std::string CsvField(std::string aText) {
    // The apostrophe is put in front before the test for quoting, so both steps can apply: =1,2
    // becomes '=1,2 and then "'=1,2".
    if (!aText.empty() && std::string_view("=+-@").find(aText[0]) != std::string_view::npos) aText = "'" + aText;
    if (aText.find_first_of(",\"\n\r") == std::string::npos) return aText;
    std::string out = "\"";
    // A quote inside the field is doubled: a"b comes out as "a""b".
    for (char c : aText) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

// Binds one record for the desk and its two subcommands, so aOptions must outlive the parse. The
// caller sets the data and content folders beforehand, as their values are captured for the help;
// the desk name is set here and replaces what the record held.
DeskCommands AddDeskCommand(CLI::App& aCli, DeskOptions& aOptions) {
    DeskCommands commands;
    aOptions.desk = DefaultDeskName();
    commands.desk = aCli.add_subcommand("desk", "The welcome desk: read and redeem snowflake codes (a window)");
    // Neither check nor report need be named: "desk" alone opens the window.
    commands.desk->require_subcommand(0, 1);
    commands.check = commands.desk->add_subcommand("check", "Judge and redeem codes given as texts or pictures");
    commands.report = commands.desk->add_subcommand("report", "Redemptions per day, constellation and desk; refusals");
    // The shared options are accepted before or after the subcommand's name: "desk --ledger FILE
    // report" and "desk report --ledger FILE" fill the same field.
    for (CLI::App* target : {commands.desk, commands.check, commands.report}) {
        target->add_option("--ledger", aOptions.ledger,
                           "The ledger: a SQLite file, or postgresql://... for several desks "
                           "(default: <data folder>/desk/ledger.sqlite)");
        target->add_option("--desk", aOptions.desk, "This desk's name in the ledger")->capture_default_str();
        target->add_option("--data-dir", aOptions.dataDir, "Persistent data folder")->capture_default_str();
        target->add_option("--content", aOptions.contentDir, "Authored content folder")->capture_default_str();
        target->add_option("--clock", aOptions.clock, "The desk's local time (2026-12-20T18:00:00); default: now");
        target->add_option("--lang", aOptions.lang, "The staff's language (en or fr)");
    }
    // From here on the options belong to one command each: those of the window first, then those
    // of check and of report.
    commands.desk->add_option("--camera", aOptions.camera, "What the camera sees: a picture, a folder or v4l2:/dev/videoN");
    commands.desk->add_option("--script", aOptions.script, "Automation script to run")->check(CLI::ExistingFile);
    commands.desk->add_option("--screenshot-dir", aOptions.screenshotDir, "Folder for the script's screenshots");
    commands.desk->add_option("--frames", aOptions.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    commands.desk->add_flag("--headless", aOptions.headless, "No window: virtual time, the screen drawn for screenshots");
    commands.desk->add_option("--audio-out", aOptions.audioOut, "Headless: write what the desk played to this WAV file");
    commands.check->add_option("TEXT", aOptions.texts, "Code texts to judge");
    commands.check->add_option("--image", aOptions.images, "Pictures to read the codes from (PNG or JPEG)");
    commands.check->add_flag("--json", aOptions.json, "One JSON line a verdict");
    commands.report->add_flag("--csv", aOptions.csv, "CSV lines: section,key,count");
    commands.report->add_option("--since", aOptions.since, "Only from this day on (2026-12-20)");
    return commands;
}

std::string DefaultLedger(const std::string& aDataDir) { return aDataDir + "/desk/ledger.sqlite"; }

// Empty only for a --clock that does not parse. The message is printed here, so a caller has just
// to return its status.
std::optional<eng::Ticks> DeskClockStart(const DeskOptions& aOptions) {
    if (aOptions.clock.empty()) return eng::calendar::SystemLocalNow();
    std::string why;
    const auto ticks = eng::calendar::ParseClockSetting(aOptions.clock, why);
    if (!ticks) std::cerr << "error: --clock " << why << "\n";
    return ticks;
}

std::optional<DeskSetup> PrepareDesk(const DeskOptions& aOptions, int& aStatus) {
    DeskSetup setup;
    // aStatus is set ahead of each stage, so that an early return carries the right value: 2 for a
    // bad desk name, 1 for settings or texts that do not load, 2 again for an unknown --lang, and
    // 0 at the end.
    aStatus = USAGE_ERROR;
    if (!desk::IsValidDeskName(aOptions.desk)) {
        std::cerr << "error: --desk needs 1 to 64 letters, digits, spaces, '.', '_' or '-'\n";
        return std::nullopt;
    }
    setup.name = aOptions.desk;
    aStatus = 1;
    try {
        setup.settings = desk::LoadDeskSettings(aOptions.contentDir);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return std::nullopt;
    }
    setup.texts = std::make_unique<eng::Localization>();
    std::string why;
    if (!desk::LoadDeskTexts(aOptions.contentDir, *setup.texts, why)) {
        std::cerr << "error: " << why << "\n";
        return std::nullopt;
    }
    const std::string lang = aOptions.lang.empty() ? eng::Localization::SystemLanguageCode() : aOptions.lang;
    // A language asked for with --lang must have texts. One taken from the system may lack them,
    // and then the current language of the texts simply stays.
    if (!setup.texts->SetCurrentLanguage(lang) && !aOptions.lang.empty()) {
        std::cerr << "error: --lang: no texts for language '" << aOptions.lang << "'\n";
        aStatus = USAGE_ERROR;
        return std::nullopt;
    }
    const std::string where = aOptions.ledger.empty() ? DefaultLedger(aOptions.dataDir) : aOptions.ledger;
    setup.ledgerWhere = desk::RedactAddress(where);
    // A failure leaves a null ledger and its reason in ledgerError; the status still becomes 0.
    setup.ledger = desk::OpenLedger(where, setup.ledgerError);
    aStatus = 0;
    return setup;
}

int RunDeskCheck(const DeskOptions& aOptions, std::ostream& aOut) {
    if (aOptions.texts.empty() && aOptions.images.empty()) {
        std::cerr << "error: desk check needs code texts or --image pictures\n";
        return USAGE_ERROR;
    }
    int status = 0;
    auto setup = PrepareDesk(aOptions, status);
    if (!setup) return status;
    // Read once, so the codes of one call are judged at the same moment, however long the pictures
    // take to read.
    const auto now = DeskClockStart(aOptions);
    if (!now) return USAGE_ERROR;
    // The check goes on without a ledger: the texts are still listed, as refused because they
    // cannot be recorded, and the command ends with status 3.
    if (!setup->ledger)
        std::cerr << "error: the ledger " << setup->ledgerWhere << " cannot be opened: " << setup->ledgerError << "\n";

    // Every text to judge, with the picture it came from.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& text : aOptions.texts) texts.emplace_back(text, "");
    eng::QrReadOptions read;
    read.tryHarder = true;
    for (const std::string& file : aOptions.images) {
        std::string error;
        auto picture = eng::LoadPicture(file, error);
        const auto found = picture ? eng::ReadQrCodes(*picture, read) : std::vector<eng::QrFound>{};
        // A picture that does not load and one without a code are both reported here, ahead of the
        // verdicts, and the run goes on with status 1.
        if (!picture || found.empty()) {
            const std::string why = picture ? "no QR code found" : error;
            if (aOptions.json)
                aOut << Dump({{"file", file}, {"accepted", false}, {"error", why}}) << std::endl;
            else
                aOut << "refused  " << Printable(file) << "  " << why << std::endl;
            status = 1;
        }
        // A picture with several codes adds several texts, which get a verdict each.
        for (const auto& code : found) texts.emplace_back(code.text, file);
    }

    // A Desk needs a ledger to refer to, so it exists only when one was opened. It is declared
    // after setup and therefore goes first.
    std::optional<desk::Desk> deskOf;
    if (setup->ledger) deskOf.emplace(*setup->ledger, setup->settings, setup->name);
    for (const auto& [text, file] : texts) {
        desk::Verdict verdict;
        if (deskOf) {
            verdict = deskOf->Check(text, *now);
        } else {
            // Stands in for Desk::Check with the fields the output needs, so the printing below is
            // the same with and without a ledger.
            verdict.text = text;
            verdict.judgedAt = *now;
            verdict.reason = desk::ERefusal::NotRecorded;
            verdict.why = setup->ledgerError;
        }
        const desk::VerdictTexts words = desk::DescribeVerdict(verdict, *setup->texts);
        // Each verdict is out before the next is judged: a desk killed half-way
        // has shown exactly the verdicts the ledger holds.
        if (aOptions.json) {
            nlohmann::json line = VerdictJson(verdict, words, setup->name);
            if (!file.empty()) line["file"] = file;
            aOut << Dump(line) << std::endl;
        } else {
            aOut << VerdictLine(verdict, words) << std::endl;
        }
        // One refusal is enough for status 1, and later accepted codes do not reset it.
        if (!verdict.accepted && status == 0) status = 1;
    }
    // A missing ledger outranks the other results.
    return setup->ledger ? status : LEDGER_UNAVAILABLE;
}

int RunDeskReport(const DeskOptions& aOptions, std::ostream& aOut) {
    int status = 0;
    auto setup = PrepareDesk(aOptions, status);
    if (!setup) return status;
    eng::Ticks since = 0;
    // Looked at before the ledger, so a bad day is a usage error even when the ledger could not be
    // opened.
    if (!aOptions.since.empty()) {
        const auto parsed = eng::calendar::ParseIso8601(aOptions.since);
        if (!parsed) {
            std::cerr << "error: --since needs a day such as 2026-12-20\n";
            return USAGE_ERROR;
        }
        since = *parsed;
    }
    if (!setup->ledger) {
        std::cerr << "error: the ledger " << setup->ledgerWhere << " cannot be opened: " << setup->ledgerError << "\n";
        return LEDGER_UNAVAILABLE;
    }
    std::string why;
    const auto report = setup->ledger->Report(since, why);
    if (!report) {
        std::cerr << "error: the ledger " << setup->ledgerWhere << " cannot be read: " << why << "\n";
        return LEDGER_UNAVAILABLE;
    }
    // Section, key and count in one flat list, from which both outputs are printed. Rows of a
    // section must stay together, because the text output starts a heading wherever the section
    // changes.
    std::vector<std::tuple<std::string, std::string, std::int64_t>> rows;
    for (const auto& [day, count] : report->perDay)
        rows.emplace_back("day", desk::FormatLocalTime(day).substr(0, 10), count);
    for (const auto& [name, count] : report->perConstellation) rows.emplace_back("constellation", name, count);
    for (const auto& [name, count] : report->perDesk) rows.emplace_back("desk", name, count);
    for (const auto& [reason, count] : report->refusals) rows.emplace_back("refusal", reason, count);
    // A single total without a key: the CSV line for 3 of them is "undone,,3", and the text output
    // leaves the key out.
    rows.emplace_back("undone", "", report->undone);
    if (aOptions.csv) {
        aOut << "section,key,count\n";
        // Section names are fixed words without commas or quotes; keys can come from the ledger
        // and need CsvField.
        for (const auto& [section, key, count] : rows) aOut << section << "," << CsvField(key) << "," << count << "\n";
        return 0;
    }
    // Empty at first, so the first row differs from it and gets its heading.
    std::string section;
    for (const auto& [name, key, count] : rows) {
        if (name != section) {
            section = name;
            aOut << (name == "day" ? "Redemptions per day" : name == "constellation" ? "Per constellation"
                     : name == "desk"                      ? "Per desk"
                     : name == "refusal"                   ? "Refusals by reason"
                                                           : "Undone")
                 << "\n";
        }
        aOut << "  " << (key.empty() ? "" : Printable(key) + "  ") << count << "\n";
    }
    return 0;
}

int RunDesk(const DeskCommands& aCommands, DeskOptions aOptions) {
    // At most one of the two can have been named; the window is what remains. The options are
    // taken by value, so the caller's record stays as parsed.
    if (*aCommands.check) return RunDeskCheck(aOptions, std::cout);
    if (*aCommands.report) return RunDeskReport(aOptions, std::cout);
    return RunDeskWindow(aOptions);
}

}  // namespace app
