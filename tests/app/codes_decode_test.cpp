// The venue's tools: printed codes read back with the game's decoder and with
// ZBar; decode reports bad pictures line by line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/CodesCommand.h"
#include "app/DecodeCommand.h"
#ifdef SKYHUNT_TEST_RAW_QR
#include "tests/support/RawQr.h"
#endif

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and runs the two tools in-process: Codes writes the printed
// codes into a subfolder named after the format, and Decode reads pictures back. Station and Text
// supply the expected names and contents.
class VenueToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("skyhunt_codes_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }
    int Codes(const std::string& aFormat) {
        app::CodesOptions options;
        options.outDir = (mDir / aFormat).string();
        options.format = aFormat;
        options.contentDir = SKYHUNT_SOURCE_CONTENT;
        testing::internal::CaptureStdout();
        const int status = app::RunCodes(options);
        testing::internal::GetCapturedStdout();
        return status;
    }
    // Returns one JSON object for each line the tool prints and puts its exit status in aStatus. A
    // line that is not JSON makes parse throw, which fails the test.
    std::vector<nlohmann::json> Decode(const std::vector<std::string>& aFiles, int& aStatus) {
        app::DecodeOptions options;
        options.files = aFiles;
        options.contentDir = SKYHUNT_SOURCE_CONTENT;
        std::ostringstream out;
        aStatus = app::RunDecode(options, out);
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Indexes count from 0 and station names from 1: Station(0) is "station1" and Station(8) is
    // "station9".
    static std::string Station(int aIndex) { return "station" + std::to_string(aIndex + 1); }
    static std::string Text(int aIndex) { return "https://nightsky.example/hunt?" + Station(aIndex); }
    fs::path mDir;
};

TEST_F(VenueToolsTest, PrintedCodesReadBackAsTheNineStations) {
    // ASSERT, because the rest of the test has nothing to read without these files.
    ASSERT_EQ(Codes("png"), 0);
    std::vector<std::string> files;
    for (int i = 0; i < 9; ++i) files.push_back((mDir / "png" / (Station(i) + ".png")).string());
    int status = -1;
    const auto lines = Decode(files, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 9u);
    // The results are compared by position, so they must come in the order in which the files were
    // given.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].at("texts"), nlohmann::json::array({Text(i)}));
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].at("valid"), true);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].at("station"), Station(i));
    }

    // ZBar, an independent reader, agrees (when installed: scripts/bench installs it).
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg is not installed";
    // With -q and --raw, zbarimg prints just the contents of the codes, one to a line. The quotes
    // around the paths below keep a space in the temporary folder's name from splitting them.
    std::string command = "zbarimg -q --raw";
    for (const auto& f : files) command += " '" + f + "'";
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose gives the exit status of the command, so 0 also requires that zbarimg itself
    // succeeded.
    EXPECT_EQ(pclose(pipe), 0);
    std::string expected;
    for (int i = 0; i < 9; ++i) expected += Text(i) + "\n";
    EXPECT_EQ(output, expected);
}

TEST_F(VenueToolsTest, PdfHasOneA4PageACodeAndSvgOneFileACode) {
    ASSERT_EQ(Codes("pdf"), 0);
    std::ifstream in(mDir / "pdf" / "station-codes.pdf", std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 can match only at the very start, so this tests that the file begins
    // with the PDF mark.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    std::size_t pages = 0;
    // "/Type /Page" also matches the start of "/Type /Pages", the node that groups the pages, so
    // the twelve-character comparison leaves that out. Stepping on by 5 keeps find from returning
    // the same match again.
    for (std::size_t at = 0; (at = pdf.find("/Type /Page", at)) != std::string::npos; at += 5)
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    EXPECT_EQ(pages, 9u);
    // A4 in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 = 841.89.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.28 841.89 ]"), std::string::npos);

    ASSERT_EQ(Codes("svg"), 0);
    for (int i = 0; i < 9; ++i) {
        std::ifstream svg(mDir / "svg" / (Station(i) + ".svg"));
        const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<svg"), std::string::npos) << i;
    }
    // The loop below would pass on an empty folder without checking a thing, so the folder must
    // first be shown to hold files.
    EXPECT_TRUE(fs::is_empty(mDir / "svg") == false);
    for (const auto& entry : fs::directory_iterator(mDir / "svg")) EXPECT_NE(entry.path().extension(), ".tmp");
}

TEST_F(VenueToolsTest, DecodeReportsEveryPictureAndFailsOnUnreadableOnes) {
    // Three different failures: a picture by name only, a path that was never created, and a file
    // of zero bytes. One bad picture must not stop the others, so three lines are expected, in the
    // order given, with status 1.
    std::ofstream(mDir / "text.png") << "not a picture";
    std::ofstream(mDir / "empty.jpg");
    int status = -1;
    const auto lines = Decode({(mDir / "text.png").string(), (mDir / "missing.png").string(), (mDir / "empty.jpg").string()}, status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].at("error").get<std::string>().find("not a PNG or JPEG"), std::string::npos);
    EXPECT_NE(lines[1].at("error").get<std::string>().find("No such file"), std::string::npos);
    EXPECT_NE(lines[2].at("error").get<std::string>().find("empty"), std::string::npos);
}

#ifdef SKYHUNT_TEST_RAW_QR
// A code is judged by its bytes as they are in the code: bytes that are not
// UTF-8 refuse the whole code (a reader that cut the text at the first bad byte
// made the first case station 3), and UTF-8 bytes read as written, marked or not,
// control characters and a byte-order mark included.
TEST_F(VenueToolsTest, DecodeJudgesACodeByItsRawBytes) {
    // The bytes put into a code and what decode should report for them. A null station means the
    // code names none, and the expected "valid" is derived from that.
    struct Case {
        std::string bytes;
        nlohmann::json texts;
        nlohmann::json station;
    };
    // Text(2) is the text of station 3. The first three cases begin with it and then break UTF-8,
    // so a reader that kept the good part would wrongly report that station; they expect an empty
    // list of texts. The string with control characters is given its length, 12, because it holds
    // a zero byte that would otherwise end it.
    const std::vector<Case> cases = {
        {Text(2) + "\xff\xfe" + "https://elsewhere.example/hunt?station5", nlohmann::json::array(), nullptr},
        {Text(2) + "\xe2\x9d", nlohmann::json::array(), nullptr},        // UTF-8 cut short
        {Text(2) + "\xc0\xaf" + "x", nlohmann::json::array(), nullptr},  // an overlong form
        {Text(2), {Text(2)}, Station(2)},
        {"Renne \xe2\x9d\x84 No\xc3\xabl", {"Renne \xe2\x9d\x84 No\xc3\xabl"}, nullptr},
        // A leading byte-order mark and control characters stay as they are, not named or dropped.
        {std::string("\xef\xbb\xbf") + Text(2), {std::string("\xef\xbb\xbf") + Text(2)}, nullptr},
        {std::string("a\0b\x01\x1b[1m\x7f\t\r\n", 12), {std::string("a\0b\x01\x1b[1m\x7f\t\r\n", 12)}, nullptr},
    };
    std::vector<std::string> files;
    for (std::size_t i = 0; i < cases.size(); ++i)
        files.push_back(testsupport::WriteRawQr(cases[i].bytes, (mDir / ("raw" + std::to_string(i) + ".png")).string()));
    int status = -1;
    const auto lines = Decode(files, status);
    EXPECT_EQ(status, 0);  // every picture reads; refused codes are not errors
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(lines[i].at("texts"), cases[i].texts) << i;
        EXPECT_EQ(lines[i].at("station"), cases[i].station) << i;
        // Readable text that names no station is still listed in "texts", but "valid" must be
        // false for it.
        EXPECT_EQ(lines[i].at("valid"), !cases[i].station.is_null()) << i;
    }
}
#endif

}  // namespace
