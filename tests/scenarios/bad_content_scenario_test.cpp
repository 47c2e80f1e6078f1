// Damaged content and failing files through the shipped binary: each stops
// with a message naming the file and the place (and the system's reason), and
// nothing half-written is left behind.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/CliSandbox.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliSandbox;
using testsupport::RunChild;

// A plain substring search with no pattern matching. An empty aPart is found in every text, so an
// empty expected message would pass unnoticed.
bool Has(const std::string& aText, const std::string& aPart) { return aText.find(aPart) != std::string::npos; }

// A file that cannot be opened gives an empty string, not an error; in Edit that normally shows up
// as a pattern that matched nothing.
std::string ReadText(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are on disk before a child process reads them.
void WriteText(const fs::path& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }

// Replaces the first match of aPattern in a content file.
void Edit(const fs::path& aFile, const std::string& aPattern, const std::string& aWith) {
    const std::string text = ReadText(aFile);
    const std::string edited = std::regex_replace(text, std::regex(aPattern), aWith, std::regex_constants::format_first_only);
    // An edit that matches nothing would leave the content whole and the case would test no
    // damage. The assertion leaves only this function: the caller goes on with its next step.
    ASSERT_NE(text, edited) << aFile << ": " << aPattern;
    WriteText(aFile, edited);
}

std::map<std::string, std::string> Env(const CliSandbox& aBox) {
    // The config folder lies inside the sandbox, so a run neither reads nor changes the settings
    // of the user who runs the tests.
    return {{"XDG_CONFIG_HOME", aBox / "config"}, {"SKYHUNT_SAVE_PASSKEY", "bad-content-test-key"}};
}

TEST(BadContentScenario, UnusableContentStopsTheStartNamingTheFileAndThePlace) {
    CliSandbox box;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;  // done to a copy of the shipped content
        std::string message;                           // after the copy's folder
    };
    const Case cases[] = {
        {"an empty content folder",
         [](const fs::path& c) {
             // The folder is made again after the removal, so the program is given an existing but
             // empty folder and not a path that leads nowhere.
             fs::remove_all(c);
             fs::create_directories(c);
         },
         "/scenes/ApplicationStartup.json: missing; the game starts from it"},
        {"no Game to start from", [](const fs::path& c) { WriteText(c / "scenes/ApplicationStartup.json", R"({"objects": []})"); },
         "/scenes/ApplicationStartup.json: no object carries the Game component"},
        {"no main scene", [](const fs::path& c) { fs::remove(c / "scenes/MainScene.json"); },
         "/scenes/MainScene.json: missing"},
        {"no sky scene", [](const fs::path& c) { fs::remove(c / "scenes/ARSkydomeScene.json"); },
         "/scenes/ARSkydomeScene.json: missing"},
        {"no texts at all", [](const fs::path& c) { fs::remove_all(c / "loc"); }, "/loc/en.json: missing"},
        // One station's sky left out of the value list would shift the others by one.
        {"a station map value left out",
         [](const fs::path& c) { Edit(c / "data/StationMap.json", R"("data/stations/station3",\s*)", ""); },
         "/data/StationMap.json: m_SerializedT has 9 keys but m_SerializedU 8 values"},
        {"two station map values swapped",
         [](const fs::path& c) {
             // Each Edit changes only the first match, so the swap goes through a spare name: 3
             // becomes X, 4 becomes 3, X becomes 4. Without it both entries would read station4
             // after the first step and could not be told apart. Index 2 in the message counts
             // from zero, so it is the entry of station3.
             Edit(c / "data/StationMap.json", R"("data/stations/station3")", R"("data/stations/stationX")");
             Edit(c / "data/StationMap.json", R"("data/stations/station4")", R"("data/stations/station3")");
             Edit(c / "data/StationMap.json", R"("data/stations/stationX")", R"("data/stations/station4")");
         },
         "/data/StationMap.json:/m_SerializedU/2: data/stations/station4 is the sky of station4, not of station3"},
        {"a station's sky without its component", [](const fs::path& c) { WriteText(c / "templates/stations/SkyStation5.json", "{}"); },
         "/data/StationMap.json:/m_SerializedU/4: data/stations/station5: its skyStationTemplate "
         "templates/stations/SkyStation5 has no SkyStation component at its root"},
        {"a constellation that is none", [](const fs::path& c) { WriteText(c / "templates/constellations/Owl.json", "{}"); },
         "/templates/stations/SkyStation3.json:/children/3/components/0/constellationTemplate: "
         "templates/constellations/Owl has no Constellation component at its root"},
        {"a manager template without its manager",
         [](const fs::path& c) { WriteText(c / "templates/managers/GameManager.json", "{}"); },
         "/scenes/MainScene.json:/objects/0/components/0/m_ManagerTemplates/3: templates/managers/GameManager has no "
         "GameManager component at its root"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const fs::path content = box / ("content" + std::to_string(index++));
        // A fresh copy for each case keeps the source content untouched and stops one case's
        // damage from hiding the next one's message.
        fs::copy(SKYHUNT_SOURCE_CONTENT, content, fs::copy_options::recursive);
        c.damage(content);
        const auto run = RunChild({"play", "--headless", "--frames", "90", "--content", content.string(), "--data-dir",
                                   box.Data()},
                                  Env(box), box / "run");
        EXPECT_EQ(run.exit, 1) << c.what << ": " << run.err;
        // The message follows the folder directly, which is why each one starts with a slash. The
        // sixth case, for example, looks for "error: ", the sandbox path, then
        // "/content5/data/StationMap.json: m_SerializedT has 9 keys but m_SerializedU 8 values".
        EXPECT_TRUE(Has(run.err, "error: " + content.string() + c.message)) << c.what << ": " << run.err;
        fs::remove_all(content);
    }
}

// A CMYK JPEG, as print shops make them.
std::vector<unsigned char> CmykJpeg() {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler has to be in place before the compressor is created, because creation
    // itself may report through it. The standard handler ends the process on a fatal error, so no
    // return codes are checked below.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // With a null pointer libjpeg allocates the buffer itself and may replace it as it grows. data
    // and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &data, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults are derived from in_color_space, so it must be set first. For CMYK input they
    // keep four channels in the file, which is what the decode case needs.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // One row of 16 pixels with 4 bytes each, 64 bytes in all, used again for all 16 lines.
    std::vector<unsigned char> row(16 * 4, 40);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(data, data + size);
    // Destroying the compressor does not free the output buffer. It came from malloc and belongs
    // to the caller, so it is copied out first and then freed.
    std::free(data);
    return bytes;
}

TEST(BadContentScenario, MessagesSayWhatFailedWhereAndWhy) {
    CliSandbox box;
    const fs::path content = box / "content";
    fs::copy(SKYHUNT_SOURCE_CONTENT, content, fs::copy_options::recursive);
    // An array is valid JSON, so the file gets past the parser and fails on its type.
    WriteText(content / "audio/mixer.json", "[]");
    const fs::path venueless = box / "venueless";
    fs::copy(SKYHUNT_SOURCE_CONTENT, venueless, fs::copy_options::recursive);
    fs::remove(venueless / "venue.json");
    // A folder under the file's name can be found but not read as a file. Unlike removed
    // permissions, this also stops a test run as root.
    fs::create_directories(venueless / "venue.json");  // unreadable: a folder
    const std::vector<unsigned char> cmyk = CmykJpeg();
    std::ofstream(box / "cmyk.jpg", std::ios::binary).write(reinterpret_cast<const char*>(cmyk.data()),
                                                            static_cast<std::streamsize>(cmyk.size()));
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // The codes differ by case: the damaged mixer is reported but the run still ends with 0,
        // because a default takes its place.
        int exit;
        std::string message;
        std::string notSaid;  // a wrong cause the message must not give
    };
    const Case cases[] = {
        {"a damaged mixer",
         {"play", "--headless", "--frames", "5", "--content", content.string(), "--data-dir", box.Data()},
         0,
         "error: content/audio/mixer.json: the mixer is not a JSON object; the default mixer is used",
         ""},
        {"restoring a file that is not there",
         {"save", "restore", box / "absent.foo", "--data-dir", box.Data()},
         2,
         "error: " + (box / "absent.foo") + " cannot be restored: cannot open '" + (box / "absent.foo") +
             "': No such file or directory",
         "pass key"},
        {"a venue file that cannot be read",
         {"codes", "--out", box / "codes", "--content", venueless.string()},
         1,
         "cannot read " + (venueless / "venue.json").string() + ": Is a directory",
         ""},
        {"a CMYK picture", {"decode", box / "cmyk.jpg"}, 1,
         "a CMYK JPEG (colours for print) cannot be read; save the picture as an RGB JPEG or a PNG", "Unsupported"},
    };
    for (const Case& c : cases) {
        const auto run = RunChild(c.args, Env(box), box / "run");
        // Both streams are joined, so a case does not depend on which of them carries the message.
        const std::string said = run.out + run.err;
        EXPECT_EQ(run.exit, c.exit) << c.what << ": " << said;
        EXPECT_TRUE(Has(said, c.message)) << c.what << ": " << said;
        // Has finds an empty part in any text, so a case without a forbidden phrase must skip this
        // check or it would fail.
        if (!c.notSaid.empty()) {
            EXPECT_FALSE(Has(said, c.notSaid)) << c.what << ": " << said;
        }
    }
}

// A disk that fills up while the codes are written: each format fails with the
// reason, and no partial file is left in the folder.
TEST(BadContentScenario, CodesOnAFullDiskFailAndLeaveNoPartialFile) {
    CliSandbox box;
    for (const char* format : {"png", "svg", "pdf"}) {
        // Each format gets its own folder, so the extension check below sees only the files of
        // that format.
        const std::string out = box / (std::string("codes-") + format);
        // Room for a part of the first file only: a write past it fails as on a full disk.
        const auto run = RunChild({"codes", "--out", out, "--format", format}, Env(box), box / "run", 60, 2000);
        EXPECT_EQ(run.exit, 1) << format << ": " << run.err;
        // The text stops after the folder's slash, which leaves open which code file was the first
        // to fail.
        EXPECT_TRUE(Has(run.err, "error: cannot write " + out + "/")) << format << ": " << run.err;
        // An empty folder passes, while a leftover under another extension fails. The iterator
        // throws if the folder does not exist, so the failed run must have created it.
        for (const auto& entry : fs::directory_iterator(out))
            EXPECT_EQ(entry.path().extension(), std::string(".") + format) << entry.path();
        // With room, the same folder takes every code.
        const auto again = RunChild({"codes", "--out", out, "--format", format}, Env(box), box / "run");
        // This run goes into the folder the failed one used, so anything left there must not get
        // in its way.
        EXPECT_EQ(again.exit, 0) << format << ": " << again.err;
    }
}

}  // namespace
