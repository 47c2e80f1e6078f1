// skyhunt desk check and desk report through the command line, on a fixed clock.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/media/PictureFile.h"
#include "engine/media/QrScene.h"
#include "engine/media/QrWriter.h"
#include "tests/support/CliSandbox.h"

namespace {

const eng::Ticks NOW = eng::calendar::FromCivil(2026, 12, 20, 18, 0, 0);
const std::string CLOCK = "2026-12-20T18:00:00";

std::string Code(const char* aName, int aSecondsAgo) {
    return std::string(aName) + ":" + std::to_string(NOW - aSecondsAgo * eng::TICKS_PER_SECOND);
}

std::vector<nlohmann::json> JsonLines(const std::string& aOut) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(aOut);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class DeskCommand : public ::testing::Test {
protected:
    testing_support::CliResult Desk(std::vector<std::string> aArgs) const {
        aArgs.insert(aArgs.begin(), "desk");
        for (const std::string& extra : std::vector<std::string>{"--data-dir", sandbox.Data(), "--clock", CLOCK, "--lang", "en"})
            aArgs.push_back(extra);
        return sandbox.Run(aArgs);
    }
    testing_support::CliSandbox sandbox;
};

TEST_F(DeskCommand, CheckExitsZeroOnlyWhenEveryCodeIsAccepted) {
    const std::string bear = Code("Bear", 10);
    auto run = Desk({"check", bear, Code("Fox", 5), "--desk", "front"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.out.find("accepted Bear:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Hand out the reward: Fox. Code made 5 s ago"), std::string::npos) << run.out;

    run = Desk({"check", "--json", bear, Code("Owl", 0), "--desk", "back"});
    EXPECT_EQ(run.exit, 1);
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["accepted"], false);
    EXPECT_EQ(lines[0]["reason"], "already-redeemed");
    EXPECT_EQ(lines[0]["redeemedAt"], "front");
    EXPECT_EQ(lines[0]["redeemedOn"], "2026-12-20 18:00:00");
    EXPECT_EQ(lines[0]["message"], "Do not hand out: Already redeemed at front on 2026-12-20 18:00:00");
    EXPECT_EQ(lines[1]["accepted"], true);
    EXPECT_EQ(lines[1]["constellation"], "Owl");
    EXPECT_EQ(lines[1]["ageSeconds"], 0.0);

    // Non-UTF-8 and control bytes come out readable, never raw.
    run = Desk({"check", "\x1b[2J\xff"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.out.find("\\x1B[2J\\xFF"), std::string::npos) << run.out;

    EXPECT_EQ(Desk({"check"}).exit, 2);
    EXPECT_EQ(Desk({"check", bear, "--desk", "a;b"}).exit, 2);
    EXPECT_EQ(sandbox.Run({"desk", "check", bear, "--clock", "tomorrow"}).exit, 2);
}

TEST_F(DeskCommand, CheckReadsTheCodesOfPictures) {
    std::string why;
    const auto matrix = eng::EncodeQr(Code("MountainGoat", 30), eng::SCREEN_QR_ERROR_CORRECTION, why);
    ASSERT_TRUE(matrix) << why;
    const std::string picture = sandbox / "code.png";
    ASSERT_TRUE(eng::SavePng(eng::RenderQr(*matrix, 6), picture, why)) << why;
    const std::string blank = sandbox / "blank.png";
    ASSERT_TRUE(eng::SavePng(eng::RenderQr(eng::QrMatrix{1, {0}}, 40), blank, why)) << why;

    auto run = Desk({"check", "--json", "--image", picture});
    EXPECT_EQ(run.exit, 0) << run.err;
    auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["file"], picture);
    EXPECT_EQ(lines[0]["constellation"], "MountainGoat");

    run = Desk({"check", "--json", "--image", blank, "--image", sandbox / "missing.png"});
    EXPECT_EQ(run.exit, 1);
    lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["error"], "no QR code found");
    EXPECT_FALSE(lines[1]["error"].get<std::string>().empty());
}

// A phone held up to the desk's webcam: the screen's glow, pixel grid and
// moire, turned and tilted, the code a third of the picture or less.
TEST_F(DeskCommand, CodesPhotographedOffAPhoneScreenAreReadAndJudged) {
    const char* names[] = {"Bear", "SantaClaus", "CanadaGoose", "Wolf", "BighornSheep", "Salmon"};
    std::vector<std::string> args = {"check", "--json"};
    for (int i = 0; i < 6; ++i) {
        std::string why;
        const auto matrix = eng::EncodeQr(Code(names[i], 20 + i), eng::SCREEN_QR_ERROR_CORRECTION, why);
        ASSERT_TRUE(matrix) << why;
        eng::QrSceneOptions scene;
        scene.screen = true;
        scene.codeSize = 0.3f + 0.02f * static_cast<float>(i);
        scene.rotation = -18.0f + 7.0f * static_cast<float>(i);
        scene.perspective = 0.02f * static_cast<float>(i);
        scene.noise = 4;
        scene.seed = static_cast<std::uint32_t>(100 + i);
        const std::string file = sandbox / ("phone" + std::to_string(i) + ".png");
        ASSERT_TRUE(eng::SavePng(eng::MakeQrScene(*matrix, scene), file, why)) << why;
        args.insert(args.end(), {"--image", file});
    }
    const auto run = Desk(args);
    EXPECT_EQ(run.exit, 0) << run.out;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)]["constellation"], names[i]) << lines[static_cast<std::size_t>(i)];
}

TEST_F(DeskCommand, ALedgerThatCannotBeOpenedRecordsNothingAndShowsNoPassword) {
    auto run = Desk({"check", "--json", Code("Bear", 1), "--ledger", "postgresql://desk:s3cret@127.0.0.1:1/venue"});
    EXPECT_EQ(run.exit, 3);
    EXPECT_EQ(run.err.find("s3cret"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("s3cret"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("postgresql://desk:***@127.0.0.1:1/venue"), std::string::npos) << run.err;
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["reason"], "not-recorded");
    EXPECT_EQ(lines[0]["message"], "Do not hand out: Not recorded, do not hand out: the ledger cannot be written");
}

TEST_F(DeskCommand, ReportCountsPerDayConstellationDeskAndReason) {
    const std::string ledger = sandbox / "venue.sqlite";
    const auto at = [&](const char* aClock, std::vector<std::string> aArgs) {
        aArgs.insert(aArgs.begin(), {"desk", "check", "--ledger", ledger, "--clock", aClock});
        return sandbox.Run(aArgs);
    };
    at("2026-12-19T12:00:00", {"--desk", "west", "Bear:" + std::to_string(eng::calendar::FromCivil(2026, 12, 19, 11, 59, 0))});
    at("2026-12-20T18:00:00", {"--desk", "east", Code("Bear", 3), Code("Fox", 3), "nonsense", Code("Fox", 600)});
    auto run = sandbox.Run({"desk", "report", "--csv", "--ledger", ledger});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out,
              "section,key,count\n"
              "day,2026-12-19,1\nday,2026-12-20,2\n"
              "constellation,Bear,2\nconstellation,Fox,1\n"
              "desk,east,2\ndesk,west,1\n"
              "refusal,malformed,1\nrefusal,too-old,1\n"
              "undone,,0\n");
    run = sandbox.Run({"desk", "report", "--csv", "--since", "2026-12-20", "--ledger", ledger});
    EXPECT_NE(run.out.find("desk,east,2\nrefusal"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("west"), std::string::npos) << run.out;
    run = sandbox.Run({"desk", "report", "--ledger", ledger});
    EXPECT_NE(run.out.find("Redemptions per day\n  2026-12-19  1\n"), std::string::npos) << run.out;
    EXPECT_EQ(sandbox.Run({"desk", "report", "--since", "soon", "--ledger", ledger}).exit, 2);
}

}  // namespace
