/*
 * Runs the program's command line inside the test process and judges it by its exit status and by
 * what it prints. RunApp builds the arguments and calls app::Run; the CliTest fixture gives its
 * tests an empty folder for scripts, content and saved data. The tests tell two failures apart:
 * status 2 for a script, clock, save or output folder that cannot be used, and 1 for bad content,
 * a failed script command or a missing display. GoogleTest allows one capture per stream at a
 * time, so each capture is fetched before the next one starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/App.h"

namespace {

namespace fs = std::filesystem;

int RunApp(std::vector<std::string> aArgs) {
    aArgs.insert(aArgs.begin(), "skyhunt");
    std::vector<const char*> argv;
    // The pointers lead into the strings of aArgs, so they are taken only after the insert, which
    // may move the strings, and aArgs must not change until Run returns.
    for (const std::string& a : aArgs) argv.push_back(a.c_str());
    return app::Run(static_cast<int>(argv.size()), argv.data());
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart; the folder is
        // emptied first in case an earlier process with the same id left one behind.
        dir = fs::temp_directory_path() / ("skyhunt-cli-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The folder part of aName must exist already, since ofstream creates none and a failed open
    // goes unnoticed here. The unnamed stream closes at the end of its statement, so the file is
    // complete when the path is returned.
    fs::path Write(const std::string& aName, const std::string& aText) {
        std::ofstream(dir / aName) << aText;
        return dir / aName;
    }
    fs::path dir;
};

TEST_F(CliTest, UsageAndVersion) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunApp({"--version"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("skyhunt"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunApp({"play", "--help"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--headless"), std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_NE(RunApp({"play", "--frames", "-3"}), 0);
    EXPECT_NE(RunApp({"--no-such-option"}), 0);
    testing::internal::GetCapturedStderr();
}

TEST_F(CliTest, BadScriptOrContentExitsNonZeroNamingTheProblem) {
    // The unknown command stands on the second line, which is the 2 in the expected "s.txt:2".
    const fs::path script = Write("s.txt", "wait 1\njump\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp({"play", "--headless", "--script", script.string(), "--data-dir", dir.string()}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("s.txt:2: unknown command 'jump'"), std::string::npos);

    fs::create_directories(dir / "content" / "templates");
    // The JSON breaks off after the colon, still on its first line, hence "broken.json:1:"; the
    // column is left open.
    Write("content/templates/broken.json", "{\"name\": ");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp({"play", "--headless", "--frames", "1", "--content", (dir / "content").string(), "--data-dir",
                      (dir / "data").string()}),
              1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("broken.json:1:"), std::string::npos);
}

TEST_F(CliTest, FailedScriptCommandMakesTheRunFail) {
    // Both commands are known, so the script loads and the failure comes while it runs: status 1,
    // not the 2 of an unknown command.
    const fs::path script = Write("s.txt", "expect log never logged\nquit\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp({"play", "--headless", "--script", script.string(), "--data-dir", dir.string()}), 1);
    testing::internal::GetCapturedStderr();
}

TEST_F(CliTest, FramesBoundTheRunAndClockStartsTheLocalTime) {
    const fs::path trace = dir / "t.jsonl";
    const fs::path script = Write("s.txt", "frames 5\nexpect log never\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp({"play", "--headless", "--frames", "3", "--clock", "2026-12-20T18:00:00", "--script",
                      script.string(), "--trace", trace.string(), "--data-dir", dir.string()}),
              0);  // the run ends at frame 3, before the failing line
    // A clock that is not a date and time is refused with 2, as a bad argument and not as a failed
    // run.
    EXPECT_EQ(RunApp({"play", "--headless", "--frames", "3", "--clock", "yesterday", "--data-dir", dir.string()}), 2);
    testing::internal::GetCapturedStderr();
}

}  // namespace

namespace {

// Not a CliTest, because that fixture creates its folder and this test needs one that does not
// exist, before and after the command.
TEST(CliSave, DumpOfAMissingSaveSaysNotFoundWithStatus2) {
    const fs::path dir = fs::temp_directory_path() / ("skyhunt-cli-dump-" + std::to_string(::getpid()));
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunApp({"save", "dump", "--data-dir", dir.string()}), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"kind\":\"not-found\""), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir));  // reading never creates anything
}

}  // namespace

namespace {

// Without a display the window cannot open: a clear message and a way on, no crash.
TEST_F(CliTest, PlayWithoutADisplaySaysSoAndSuggestsHeadless) {
    std::string saved[2];
    const char* names[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
    for (int i = 0; i < 2; ++i) {
        // The value is copied before unsetenv, which may invalidate the pointer from getenv.
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        unsetenv(names[i]);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp({"play", "--frames", "1", "--data-dir", (dir / "data").string()}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // The environment belongs to the whole process, so the variables are put back for the tests
    // that run after this one.
    for (int i = 0; i < 2; ++i)
        if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST_F(CliTest, ArtWritesEveryPictureAsPngAndRefusesContentNamingAMissingSprite) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunApp({"art", "--out", (dir / "art").string()}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("pictures written"), std::string::npos);
    for (const char* name : {"ui_back.png", "ui_panel.png", "data_figures_Bear_found.png", "data_figures_Owl_snowflake.png"}) {
        std::ifstream in(dir / "art" / name, std::ios::binary);
        // A PNG file starts with one non-text byte and then the letters PNG, so characters 1 to 3
        // are compared. The zeroed buffer makes a missing file fail the comparison.
        char signature[8] = {};
        in.read(signature, 8);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << name;
    }

    // A copy of the content with one image naming a picture that does not exist.
    fs::copy(SKYHUNT_SOURCE_CONTENT, dir / "content", fs::copy_options::recursive);
    // The template is well-formed JSON, so only the picture's name can be the reason for the
    // refusal.
    Write("content/templates/ui/Broken.json",
          R"({"name": "Broken", "components": [{"type": "Image", "m_Sprite": "ui/no_such_picture"}]})");
    // Both commands must refuse this content with status 1 and name the template as well as the
    // picture.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"art", "--out", (dir / "art2").string(), "--content", (dir / "content").string()},
          std::vector<std::string>{"play", "--headless", "--frames", "1", "--content", (dir / "content").string(),
                                   "--data-dir", (dir / "data").string()}}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunApp(args), 1) << args[0];
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Broken.json"), std::string::npos) << err;
        EXPECT_NE(err.find("ui/no_such_picture"), std::string::npos) << err;
    }

    // An output folder that cannot be made is a clear failure, not a crash.
    Write("file", "x");
    // "file" is a regular file, so no folder can be made beneath it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp({"art", "--out", (dir / "file" / "sub").string()}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be created"), std::string::npos);
}

}  // namespace
