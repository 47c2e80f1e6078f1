/*
 * Turns the command line into one run of the program and its exit status. Run declares the options
 * and binds them to local records, CLI11 fills those in while parsing, and the subcommand that was
 * named picks the function to call; with none named, the game is played. Play carries its options
 * on to a backend and then to a session that runs on it. Playing and restoring a save both take
 * hold of the data folder first, so two runs do not write there together, while dumping a save
 * takes no hold.
 */
#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/CodesCommand.h"
#include "app/DecodeCommand.h"
#include "app/DeskCommand.h"
#include "app/Session.h"
#include "engine/backend/Backends.h"
#include "engine/media/PictureFile.h"
#include "engine/media/PictureLibrary.h"
#include "engine/scene/Content.h"
#include "engine/core/ContentError.h"
#include "game/GameModule.h"
#include "game/save/Build.h"
#include "game/save/DataFolderHold.h"
#include "game/save/SaveDump.h"
#include "game/save/SaveRestore.h"
#include "game/save/SavePassKey.h"
#include "game/save/SaveRunFaults.h"
#include "game/save/SaveStore.h"
#include "game/save/StoragePath.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The status for a command line that cannot be run as given. The 2 that WriteArt returns is a
// separate meaning: the output could not be written.
constexpr int USAGE_ERROR = 2;
// More frames than any run needs (over a year at 30 frames a second), far from any overflow.
constexpr long MAX_FRAMES = 1'000'000'000;

// An installed game keeps its content in <prefix>/share/skyhunt/content beside <prefix>/bin.
std::string InstalledContentDir() {
    // The error_code overloads keep a failed lookup from throwing: where /proc/self/exe cannot be
    // read, the result is an empty string and the caller tries its next choice. For
    // /usr/bin/skyhunt the two parent steps give /usr, then /usr/share/skyhunt/content, which
    // counts only if it is a folder.
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return {};
    const fs::path content = exe.parent_path().parent_path() / "share" / "skyhunt" / "content";
    return fs::is_directory(content, error) ? content.string() : std::string();
}

// The first hit wins: a non-empty SKYHUNT_CONTENT, then the installed folder, then the path
// compiled in. The variable's value is taken without looking whether the folder exists, so a
// mistyped one shows up later, when the content is loaded, instead of falling back.
std::string DefaultContentDir() {
    if (const char* dir = std::getenv("SKYHUNT_CONTENT"); dir && *dir) return dir;
    if (std::string installed = InstalledContentDir(); !installed.empty()) return installed;
    return SKYHUNT_SOURCE_CONTENT;
}

// One record for the options of the bare command and of "play". An empty string means the option
// was not given, and 0 frames means no limit was set. Play splits the record between the backend's
// settings and the session's options.
struct PlayOptions {
    bool headless = false;
    std::string backend = "window";
    long frames = 0;
    std::string script;
    std::string trace;
    std::string dataDir;
    std::string contentDir;
    std::string clock;
    std::string lang;
    std::string camera;
    bool noGyroscope = false;
    std::string screenshotDir;
    bool frameStats = false;
    std::string renderDriver = "auto";
    std::string audioOut;
    bool render = false;
    std::string screen;  // headless screen size, WxH pixels
};

// The --backend help: this build's backends, one a line.
std::string BackendHelp() {
    std::string help = "The platform to play on:";
    for (const eng::BackendEntry* entry : eng::Backends()) help += std::string("\n  ") + entry->name + ": " + entry->description;
    return help;
}

// "WxH" in pixels, 16 to 8192 a side.
bool ParseScreenSize(const std::string& aText, eng::Vector2& aSize) {
    // The trailing %c is there to catch leftovers: "540x960" converts two items and passes,
    // "540x960p" converts three and "540" one, and both are refused. aSize is written only on
    // success, so a refused text leaves the caller's value alone.
    int w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(aText.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
        return false;
    aSize = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// Writes every picture of the game as DIR/<name>.png ("/" and "#" in names become "_").
int WriteArt(const std::string& aContentDir, const std::string& aOutDir) {
    game::RegisterGameTypes();
    eng::PictureLibrary pictures;
    // Declared outside the try so that the loaded content lives until the last picture is written,
    // and after the library so that it is destroyed before it.
    std::unique_ptr<eng::Content> content;
    try {
        content = LoadGameContent(aContentDir, pictures);
    } catch (const eng::ContentError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    // A folder that exists already is no error here. Status 2 stands for output that cannot be
    // written, 1 for content or a picture that cannot be made.
    std::error_code error;
    fs::create_directories(aOutDir, error);
    if (error) {
        std::cerr << "error: " << aOutDir << ": cannot be created (" << error.message() << ")\n";
        return 2;
    }
    int written = 0;
    // The first failure ends the run; pictures written before it stay in the folder.
    for (const std::string& name : pictures.Names()) {
        const eng::Picture* picture = pictures.Find(name);
        if (!picture) {
            std::cerr << "error: the picture " << name << " could not be made\n";
            return 1;
        }
        // A slash left in the name would point into a subfolder that nobody made. "sky/bear#2" is
        // written as sky_bear_2.png.
        std::string file = name;
        for (char& c : file)
            if (c == '/' || c == '#') c = '_';
        std::string why;
        if (!eng::SavePng(picture->image, (fs::path(aOutDir) / (file + ".png")).string(), why)) {
            std::cerr << "error: " << why << "\n";
            return 2;
        }
        ++written;
    }
    std::cout << written << " pictures written to " << aOutDir << "\n";
    return 0;
}


// The order of the locals matters. They are destroyed in reverse, so the session goes before the
// backend it was started on, and the folder hold is given up after both. Taking the hold ahead of
// the backend also means that a second run on the same folder ends before it opens a window.
int Play(const PlayOptions& aOptions) {
    const InterruptCatcher interrupts;  // a stop asked while the game starts is kept for its first frame
    std::unique_ptr<eng::FolderLock> dataHold;  // this run's, until it returns
    if (!game::HoldDataFolder(aOptions.dataDir, dataHold)) return game::DATA_FOLDER_IN_USE_EXIT;
    // The platform, chosen once: the desktop window, headless, or another of this build's backends.
    const std::string name = aOptions.headless ? "headless" : aOptions.backend;
    // The parser puts no check on --backend, so an unknown name is found out here and counts as a
    // usage error. With --headless the name given to --backend is ignored.
    const eng::BackendEntry* entry = eng::FindBackend(name);
    if (!entry) {
        std::cerr << "error: this build has no backend " << name << "\n";
        return USAGE_ERROR;
    }
    eng::BackendSettings settings;
    // Without a bound the game runs at the frame rate until interrupted.
    settings.paced = aOptions.frames == 0 && aOptions.script.empty();
    settings.render = aOptions.render;
    settings.frameStats = aOptions.frameStats;
    settings.renderDriver = aOptions.renderDriver;
    settings.audioOut = aOptions.audioOut;
    // Without --screen the size stays at the default of BackendSettings; a size that does not
    // parse stops the run before a backend is opened.
    if (!aOptions.screen.empty() && !ParseScreenSize(aOptions.screen, settings.screen)) {
        std::cerr << "error: --screen needs a size such as 540x960 (16 to 8192 pixels a side)\n";
        return USAGE_ERROR;
    }
    std::string why;
    std::unique_ptr<eng::Backend> backend = entry->open(settings, why);
    if (!backend) {
        std::cerr << "error: cannot open the " << (name == "window" ? "game window" : "backend " + name) << ": " << why
                  << "\nUse `skyhunt play --headless` to play without a window.\n";
        return 1;
    }

    // What concerns the game rather than the platform goes to the session. The gyroscope flag is
    // turned round on the way: the command line says what is missing, the session what is there.
    SessionOptions options;
    options.contentDir = aOptions.contentDir;
    options.dataDir = aOptions.dataDir;
    options.trace = aOptions.trace;
    options.script = aOptions.script;
    options.clock = aOptions.clock;
    options.lang = aOptions.lang;
    options.camera = aOptions.camera;
    options.hasGyroscope = !aOptions.noGyroscope;
    options.screenshotDir = aOptions.screenshotDir;
    options.frames = aOptions.frames;
    int status = 0;
    // When no session comes back, status holds the reason as an exit status and is returned as it
    // is.
    std::unique_ptr<Session> session = Session::Start(*backend, options, status);
    if (!session) return status;

    return session->RunToEnd();
}

// The command line is parsed here only (CLI11 is slow to compile): the
// subcommands' options land in their option records.
CLI::App* AddCodesCommand(CLI::App& aCli, CodesOptions& aOptions) {
    // aOptions is bound by reference, so it must outlive the parse. The returned pointer belongs
    // to aCli; after the parse it tells whether this subcommand was named. The content folder must
    // be set before this call, since capture_default_str records the value of that moment for the
    // help.
    auto* command = aCli.add_subcommand("codes", "Write the nine station QR codes for printing");
    command->add_option("--out", aOptions.outDir, "Folder to write into (made when missing)")->required();
    command->add_option("--format", aOptions.format, "pdf (one A4 page a code), png or svg (one file a code)")
        ->check(CLI::IsMember({"png", "svg", "pdf"}))
        ->capture_default_str();
    command->add_option("--content", aOptions.contentDir, "Authored content folder")->capture_default_str();
    return command;
}

// Bound in the same way as the codes options. IMAGE is positional and fills a vector, so one call
// takes several pictures, but at least one is required.
CLI::App* AddDecodeCommand(CLI::App& aCli, DecodeOptions& aOptions) {
    auto* command = aCli.add_subcommand("decode", "Read the QR codes in pictures (PNG or JPEG), one JSON line a picture");
    command->add_option("IMAGE", aOptions.files, "Pictures to read")->required();
    command->add_option("--content", aOptions.contentDir, "Authored content folder")->capture_default_str();
    return command;
}

// CLI11's message for a usage error, with the allowed range named for a bad --frames.
std::string UsageMessage(const CLI::ParseError& aError) {
    // The option is recognised by its name inside the message, so any parse error whose text
    // mentions --frames is replaced. --frame-stats does not match, as its "--frame" is followed by
    // a hyphen and not an "s".
    const std::string text = aError.what();
    if (text.find("--frames") != std::string::npos)
        return "--frames needs a whole number from 0 to " + std::to_string(MAX_FRAMES);
    return text;
}

// Handed to CLI11 as a function, so it runs when --version is asked for and not on each start. If
// the version text cannot be made, the compiled-in version is still printed, with the reason in
// brackets.
std::string VersionLine() {
    try {
        return game::VersionText(DefaultContentDir());
    } catch (const std::exception& e) {
        return std::string("skyhunt ") + SKYHUNT_VERSION + " (" + e.what() + ")";
    }
}

// The install's pass key without making one; false (with a message) when it cannot be read.
bool FindPassKey(std::optional<std::string>& aKey) {
    // Two outcomes must stay apart: true with an empty aKey means that there is no key yet, false
    // means that looking for it failed. Callers stop on the second and go on with the first.
    try {
        aKey = game::FindSavePassKey(game::PassKeySourcesFromEnvironment());
        return true;
    } catch (const std::exception& e) {
        std::cerr << "error: the save pass key cannot be read: " << e.what() << "\n";
        return false;
    }
}

// Asks the save store for the path instead of building it here, so that dump and restore work on
// the file the store itself names for that folder.
std::string SaveFileOf(const std::string& aDataDir) {
    game::SaveSettings settings;
    settings.dataDir = aDataDir;
    return game::SaveStore::FilePathFor(settings);
}

// An explicit file wins over the data folder's save. A key that could not be read ends the dump
// before the file is opened.
int DumpSave(const std::string& aFile, const std::string& aDataDir) {
    std::optional<std::string> key;
    if (!FindPassKey(key)) return game::DUMP_FAILED;
    // Reading never makes a key: a missing one reads as no key.
    return game::DumpSaveFile(aFile.empty() ? SaveFileOf(aDataDir) : aFile, key.value_or(""), std::cout);
}

// The key is passed on as an optional, not flattened to an empty string as for a dump, so
// RestoreSaveFile can tell a missing key. The hold is a local and lasts until the restore has
// returned.
int RestoreSave(const std::string& aFile, const std::string& aDataDir) {
    std::optional<std::string> key;
    if (!FindPassKey(key)) return game::RESTORE_UNREADABLE;
    std::unique_ptr<eng::FolderLock> dataHold;  // a running game would write over the restored save
    if (!game::HoldDataFolder(aDataDir, dataHold)) return game::RESTORE_NOT_WRITTEN;
    return game::RestoreSaveFile(aFile, SaveFileOf(aDataDir), key, std::cout, std::cerr);
}

}  // namespace

int Run(int argc, const char* const* argv) {
    CLI::App cli{"skyhunt: a night-sky constellation hunt", "skyhunt"};
    cli.set_version_flag("--version", std::function<std::string()>(VersionLine));
    // At most one subcommand. None is allowed too, and falls through to Play at the end.
    cli.require_subcommand(0, 1);

    PlayOptions play;
    // Defaults are put in before the options are declared, because capture_default_str copies the
    // current value into the help. An option that is not given leaves its variable untouched.
    play.dataDir = game::DefaultDataFolder();
    play.contentDir = DefaultContentDir();
    auto* playCommand = cli.add_subcommand("play", "Play the game (the default)");
    // The same options go on the root and on "play", bound to the same record, so "skyhunt
    // --headless" and "skyhunt play --headless" do the same. An option added here works in both
    // places.
    for (CLI::App* target : {&cli, playCommand}) {
        target->add_flag("--headless", play.headless, "No window; virtual time, exactly 1/30 s a frame");
        target->add_option("--backend", play.backend, BackendHelp())->capture_default_str();
        target->add_option("--frames", play.frames, "Quit after this many frames")
            ->check(CLI::Range(0L, MAX_FRAMES, "0 to " + std::to_string(MAX_FRAMES)));
        // The file is looked for during the parse, so a missing script is a usage error before a
        // folder is held or a window opened.
        target->add_option("--script", play.script, "Automation script to run")->check(CLI::ExistingFile);
        target->add_option("--trace", play.trace, "Write a JSON-lines trace of the run to this file");
        target->add_option("--data-dir", play.dataDir, "Persistent data folder")->capture_default_str();
        target->add_option("--content", play.contentDir, "Authored content folder")->capture_default_str();
        target->add_option("--clock", play.clock, "Start the local clock at this time (2026-12-20T18:00:00)");
        target->add_option("--lang", play.lang, "Language (en or fr)");
        target->add_option("--camera", play.camera, "What the device camera sees: a picture, a folder or v4l2:/dev/videoN");
        target->add_flag("--no-gyroscope", play.noGyroscope, "Play as a device without gyroscope");
        target->add_option("--screenshot-dir", play.screenshotDir, "Folder for the script's screenshots with relative names");
        target->add_flag("--frame-stats", play.frameStats, "Window: print the frames' work times (median, p99) at the end");
        target->add_option("--render-driver", play.renderDriver,
                           "Window: draw with the GPU where there is one (auto), only with it (gpu) or in software")
            ->check(CLI::IsMember({"auto", "gpu", "software"}))
            ->capture_default_str();
        target->add_flag("--render", play.render, "Headless: draw every frame off-screen, as a window would");
        target->add_option("--screen", play.screen, "Headless: the phone's screen in pixels, WxH (default 1080x1920)");
        target->add_option("--audio-out", play.audioOut, "Write what the mixer played to this WAV file (virtual time)");
    }

    auto* saveCommand = cli.add_subcommand("save", "Work with the save file");
    // "save" alone is refused: exactly one of dump and restore must follow.
    saveCommand->require_subcommand(1);
    auto* dumpCommand = saveCommand->add_subcommand("dump", "Print the save file as JSON (it is never rewritten)");
    std::string dumpFile;
    // Shared by dump and restore despite its name. That works because one command line can name
    // just one of the two.
    std::string dumpDataDir = game::DefaultDataFolder();
    dumpCommand->add_option("--file", dumpFile, "The save file (default: the one of the data folder)");
    dumpCommand->add_option("--data-dir", dumpDataDir, "Persistent data folder")->capture_default_str();
    auto* restoreCommand =
        saveCommand->add_subcommand("restore", "Put a kept copy back as the save (the current one is kept aside)");
    std::string restoreFile;
    restoreCommand->add_option("FILE", restoreFile, "The kept copy; it must read with this install's pass key")
        ->required();
    restoreCommand->add_option("--data-dir", dumpDataDir, "Persistent data folder")->capture_default_str();

    auto* artCommand = cli.add_subcommand("art", "Write every picture of the game as PNG files");
    std::string artOut;
    std::string artContent = DefaultContentDir();
    artCommand->add_option("--out", artOut, "Folder to write the pictures into")->required();
    artCommand->add_option("--content", artContent, "Authored content folder")->capture_default_str();

    CodesOptions codes;
    codes.contentDir = DefaultContentDir();
    auto* codesCommand = AddCodesCommand(cli, codes);
    DecodeOptions decode;
    decode.contentDir = DefaultContentDir();
    auto* decodeCommand = AddDecodeCommand(cli, decode);
    DeskOptions desk;
    desk.dataDir = game::DefaultDataFolder();
    desk.contentDir = DefaultContentDir();
    // The desk has subcommands of its own, so a record of pointers comes back instead of a single
    // one.
    const DeskCommands deskCommands = AddDeskCommand(cli, desk);

    try {
        // From here on the bound records hold the user's values. --help and --version leave by the
        // exception as well, which is why the handler looks at the exit code first.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here too, with their own output and status 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e);
        std::cerr << "error: " << UsageMessage(e) << "\nRun 'skyhunt --help' for the options.\n";
        return USAGE_ERROR;
    }
    // A CLI11 command converts to true once it was named in the parse. "save" needs no test of its
    // own, since one of its two children must have been named.
    if (*dumpCommand) return DumpSave(dumpFile, dumpDataDir);
    if (*restoreCommand) return RestoreSave(restoreFile, dumpDataDir);
    if (*artCommand) return WriteArt(artContent, artOut);
    if (*codesCommand) return RunCodes(codes);
    if (*decodeCommand) return RunDecode(decode, std::cout);
    // Only the outer command is tested here; RunDesk tells check, report and the window apart.
    if (*deskCommands.desk) return RunDesk(deskCommands, desk);
    return Play(play);
}

}  // namespace app
