// Headless runs that draw every frame (--render) on a phone screen of a given size (--screen).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/media/Bitmap.h"
#include "engine/media/PictureFile.h"
#include "tests/support/CliSandbox.h"

namespace {

using testing_support::CliSandbox;

TEST(RenderOption, EveryFrameIsDrawnAtTheScreenSizeAsked) {
    CliSandbox box;
    // The screenshot path lies inside the sandbox, so the picture goes away with it.
    const std::string script = box.Write("s.txt", "wait 3\nscreenshot " + (box / "shot.png") + "\n");
    const auto run = box.Run({"play", "--render", "--screen", "360x640", "--script", script});
    ASSERT_EQ(run.exit, 0) << run.err;
    std::string why;
    // The picture is decoded again, so the size checked is that of the file written and not merely
    // the option echoed back. On failure, why holds the reason.
    const auto shot = eng::LoadPicture(box / "shot.png", why);
    ASSERT_TRUE(shot) << why;
    EXPECT_EQ(shot->width, 360);
    EXPECT_EQ(shot->height, 640);
}

// A long run tells the picture cache filling up from a leak by these records.
TEST(RenderOption, TheTraceHoldsThePictureCachesSizeOnceAVirtualMinute) {
    CliSandbox box;
    const std::string trace = box / "trace.jsonl";
    // A frame lasts 1/30 s of virtual time, so a minute is 1800 frames and records fall on frames
    // 1800 and 3600. One frame more makes sure that the second is reached. The small screen keeps
    // thousands of drawn frames cheap.
    const auto run = box.Run({"play", "--render", "--screen", "90x160", "--frames", "3601", "--trace", trace});
    ASSERT_EQ(run.exit, 0) << run.err;
    std::ifstream in(trace);
    std::vector<std::pair<std::int64_t, std::int64_t>> records;
    for (std::string line; std::getline(in, line);) {
        const auto entry = nlohmann::json::parse(line);
        // The trace holds other kinds of records too, and only the memory ones are kept, as pairs
        // of frame and bytes.
        if (entry["kind"] == "memory") records.emplace_back(entry["frame"], entry["pictureBytes"]);
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, 1800);
    EXPECT_EQ(records[1].first, 3600);
    EXPECT_GT(records[0].second, 0) << "the title's pictures are drawn";
}

TEST(RenderOption, AScreenSizeThatIsNoneIsAUsageError) {
    // Covers a missing height or width, a width too small, a height too large, text after the size
    // and a minus sign.
    for (const char* size : {"360", "360x", "x640", "10x640", "360x9000", "360x640x2", "360x640!", "-360x640"}) {
        CliSandbox box;
        const auto run = box.Run({"play", "--render", "--screen", size, "--frames", "1"});
        EXPECT_EQ(run.exit, 2) << size;
        EXPECT_NE(run.err.find("--screen needs a size such as 540x960"), std::string::npos) << size << run.err;
    }
}

}  // namespace
