// The camera and the QR decoder through the headless program: codes shown to
// the camera by script reach the decoder's listeners exactly, and cameras that
// cannot open say so.
#include <gtest/gtest.h>

#include "tests/support/HeadlessRun.h"

namespace {

// The trace records of one kind, in order.
std::vector<nlohmann::json> Records(const testsupport::HeadlessRun& aRun, const std::string& aKind) {
    std::vector<nlohmann::json> out;
    for (const auto& r : aRun.Trace())
        if (r.value("kind", "") == aKind) out.push_back(r);
    return out;
}

TEST(CameraScenario, EveryCodeShownToTheCameraIsReadExactly) {
    std::vector<std::string> texts;
    for (int i = 1; i <= 9; ++i) texts.push_back("https://nightsky.example/hunt?station" + std::to_string(i));
    texts.push_back("https://nightsky.example/hunt?Station3");
    texts.push_back("Bear:638705664000000000");
    texts.push_back("Caf\xc3\xa9 au lait \xe2\x9d\x84");
    texts.push_back(std::string(600, 'Q'));
    std::string script;
    for (const auto& text : texts) script += "qr start\ncamera qr " + text + "\nexpect qr " + text + "\n";
    script += "camera off\nquit\n";

    testsupport::HeadlessRun run;
    ASSERT_EQ(run.Play({}, script), 0);
    EXPECT_TRUE(run.FailedCommands().empty());
    std::vector<std::string> read;
    for (const auto& r : Records(run, "qr")) read.push_back(r.at("text").get<std::string>());
    EXPECT_EQ(read, texts);
}

TEST(CameraScenario, ACameraThatIsNotOneStaysOffWithOneLogLine) {
    testsupport::HeadlessRun run;
    EXPECT_EQ(run.Play({"--camera", "v4l2:/dev/null"}, "qr start\nframes 5\nexpect qr nothing\n"), 1);  // nothing was read
    std::vector<std::string> lines;
    for (const auto& r : Records(run, "log"))
        if (r.at("text").get<std::string>().rfind("Camera:", 0) == 0) lines.push_back(r.at("text"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot open v4l2:/dev/null: /dev/null: not a V4L2 device"), std::string::npos) << lines[0];
    EXPECT_TRUE(Records(run, "qr").empty());

    EXPECT_EQ(run.Play({"--camera", "/no/such/picture.png", "--frames", "1"}), 2);
}

}  // namespace
