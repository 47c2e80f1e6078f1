/*
 * Drives web pages through the engine's web view on two backends: a headless page that the test
 * finishes and closes by hand, and a helper process whose printed lines become reports. Finishes
 * and close requests come back through callbacks, so the tests step input-phase frames, directly,
 * by polling or through a whole world, before they check. The owner's answer to a close request
 * decides whether the page stays open. One test also reads the trace back from disk and compares
 * its web records.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/log/Trace.h"
#include "engine/backend/headless/HeadlessWebView.h"
#include "engine/backend/sdl/HelperWebView.h"
#include "engine/web/WebSystems.h"
#include "engine/web/WebView.h"
#include "engine/world/World.h"
#include "tests/support/FaultyFileSystem.h"

namespace {

// A file that cannot be opened gives an empty list, because the first getline fails at once.
std::vector<std::string> ReadLines(const std::string& aPath) {
    std::ifstream in(aPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The trace's "web" records, without frame and time.
std::vector<nlohmann::json> WebLines(const std::string& aPath) {
    std::vector<nlohmann::json> web;
    for (const std::string& line : ReadLines(aPath)) {
        // A malformed line throws here, so a damaged trace fails the test instead of being
        // skipped.
        nlohmann::json record = nlohmann::json::parse(line);
        // On a record without a kind, this lookup inserts null, which differs from "web", so the
        // record is passed over.
        if (record["kind"] != "web") continue;
        // Frame and time depend on when the test ran; with them gone, whole records can be
        // compared for equality.
        record.erase("frame");
        record.erase("time");
        record.erase("kind");
        web.push_back(record);
    }
    return web;
}

// What the owner of a page heard.
struct PageOwner {
    // Status and URL of each finished load, in the order they were reported.
    std::vector<std::pair<int, std::string>> finished;
    // Counts refused requests as well as granted ones.
    int closeAsks = 0;
    bool allowClose = true;

    // The callbacks capture this object's address, so it must not be moved while the view can
    // still report. allowClose is read at the moment of asking, so a test can change its answer
    // between two requests.
    void Attach(eng::WebView& aView) {
        aView.SetOnFinished([this](int aStatus, const std::string& aUrl) { finished.emplace_back(aStatus, aUrl); });
        aView.SetOnCloseRequested([this] {
            ++closeAsks;
            return allowClose;
        });
    }
};

// Frames the view until aDone holds or a few seconds of real time have gone.
template <class Done>
bool PollUntil(eng::WebView& aView, Done aDone, double aSeconds = 5.0) {
    // The steady clock keeps the limit right even if the system time is changed during the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(aSeconds);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a frame.
    while (!aDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        aView.OnFrame(eng::FramePhase::Input);
        // Gives a helper process time to run and write between two frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(WebView, HeadlessPageTracesLoadFinishAndCloseAndAsksBeforeClosing) {
    testing_support::TempDir dir;
    // Held by pointer so that the trace can be ended before its file is read.
    auto trace = std::make_unique<eng::Trace>(dir / "trace.jsonl");
    auto backend = std::make_unique<eng::HeadlessWebView>(trace.get());
    // The backend moves into the view on the next line; this plain pointer stays usable for as
    // long as the view keeps it.
    eng::HeadlessWebView* page = backend.get();
    eng::WebView view(std::move(backend));
    PageOwner owner;
    owner.Attach(view);

    EXPECT_FALSE(page->Finish(200)) << "no page is open yet";
    ASSERT_TRUE(view.Create());
    view.SetLoadingSpinner(true);
    view.Load("https://nightsky.example/contest?UID=a&CHANCE=0");
    ASSERT_TRUE(page->Finish(200));
    EXPECT_TRUE(view.IsLoadingSpinnerOn()) << "reports land at the frame's input phase";
    view.OnFrame(eng::FramePhase::Input);
    EXPECT_FALSE(view.IsLoadingSpinnerOn());
    ASSERT_EQ(owner.finished.size(), 1u);
    EXPECT_EQ(owner.finished[0], std::make_pair(200, std::string("https://nightsky.example/contest?UID=a&CHANCE=0")));

    owner.allowClose = false;
    ASSERT_TRUE(page->RequestClose());
    view.OnFrame(eng::FramePhase::Input);
    EXPECT_EQ(owner.closeAsks, 1);
    EXPECT_TRUE(view.IsOpen()) << "a refused close keeps the page";
    owner.allowClose = true;
    ASSERT_TRUE(page->RequestClose());
    view.OnFrame(eng::FramePhase::Input);
    EXPECT_EQ(owner.closeAsks, 2);
    EXPECT_FALSE(view.IsOpen());
    // With the page closed there is nothing left to ask, so the request itself is turned down.
    EXPECT_FALSE(page->RequestClose());

    // The file is read only after its writer is gone, so no buffered record can be missed.
    trace.reset();
    const auto lines = WebLines(dir / "trace.jsonl");
    const std::string url = "https://nightsky.example/contest?UID=a&CHANCE=0";
    // The refused close and the early finish leave no record: only the granted close appears.
    const std::vector<nlohmann::json> expected = {
        {{"op", "load"}, {"url", url}},
        {{"op", "finish"}, {"url", url}, {"status", 200}},
        {{"op", "close"}},
    };
    EXPECT_EQ(lines, expected);
}

TEST(WebView, ScriptCommandsAnswerForTheHeadlessPage) {
    testing_support::TempDir dir;
    eng::Trace trace(dir / "trace.jsonl");
    eng::World world(eng::WorldOptions(nullptr, &trace));
    eng::AddWebView(world, std::make_unique<eng::HeadlessWebView>(&trace));
    auto& view = world.Get<eng::WebView>();
    PageOwner owner;
    owner.Attach(view);
    eng::ScriptRunner runner(world);
    eng::RegisterWebScriptCommands(runner, world);
    std::string error;
    // The first tick runs up to the first "frames 1", so both bad commands fail before a page
    // exists. The rest waits for the frames below, where the 404 and the second close find an open
    // page.
    ASSERT_TRUE(runner.LoadText("web close\nweb finish 20x\nframes 1\nweb finish 404\nframes 1\nweb close\nframes 1\n",
                                "web.txt", error))
        << error;
    world.AddInputPoller([&] { runner.Tick(); });
    runner.Tick();
    EXPECT_EQ(runner.FailureCount(), 2) << "no page yet, and a status that is no number";
    ASSERT_TRUE(view.Create());
    view.Load("http://127.0.0.1/x");
    // The limit of ten frames keeps a script that never ends from hanging the test.
    for (int i = 0; i < 10 && !runner.IsFinished(); ++i) world.Frame();
    // One more frame gives a report still waiting from the last commands an input phase to land
    // in.
    world.Frame();
    EXPECT_TRUE(runner.IsFinished());
    EXPECT_EQ(runner.FailureCount(), 2);
    ASSERT_EQ(owner.finished.size(), 1u);
    EXPECT_EQ(owner.finished[0].first, 404);
    EXPECT_EQ(owner.closeAsks, 1);
    EXPECT_FALSE(view.IsOpen());
}

// Helpers that fail in the ways a desktop can: each page closes as if the
// player had closed it, once, and the game goes on.
TEST(WebView, HelperThatCannotStartOrDiesClosesThePageOnce) {
    const std::vector<std::vector<std::string>> helpers = {
        {},                                              // none found beside the game
        {"/nonexistent/skyhunt-webview"},                // cannot be run
        {"/bin/sh", "-c", "echo ready; exit 3"},         // dies while the page is open
        {"/bin/sh", "-c", "echo 'finished 200 http://127.0.0.1/p'; kill -9 $$"},
        {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", SKYHUNT_WEBVIEW_HELPER},  // the real one, no display
    };
    for (const auto& command : helpers) {
        // An empty command has no last element, so it is told apart before back() is called.
        SCOPED_TRACE(command.empty() ? std::string("(no helper)") : command.back());
        eng::WebView view(std::make_unique<eng::HelperWebView>(command));
        PageOwner owner;
        owner.Attach(view);
        (void)view.Create();
        // Turned on by hand so that the check below proves that closing the page turns it off.
        view.SetLoadingSpinner(true);
        view.Load("http://127.0.0.1/p");
        EXPECT_TRUE(PollUntil(view, [&] { return !view.IsOpen(); }));
        EXPECT_EQ(owner.closeAsks, 1);
        EXPECT_FALSE(view.IsLoadingSpinnerOn());
        // A further frame after the close must not ask the owner again.
        view.OnFrame(eng::FramePhase::Input);
        EXPECT_EQ(owner.closeAsks, 1);
    }
}

TEST(WebView, HelperLinesBecomeReportsAndStrayOnesAreIgnored) {
    // Plays the helper's side of the protocol: it answers, then waits for "quit".
    eng::WebView view(std::make_unique<eng::HelperWebView>(std::vector<std::string>{
        "/bin/sh", "-c",
        "echo ready; echo 'Gtk-WARNING noise'; echo 'finished 2000 http://x/'; echo 'finished 404 http://127.0.0.1/a b'; "
        "echo close-requested; read line; [ \"$line\" = quit ] || read line; exit 0"}));
    PageOwner owner;
    // Refusing keeps the page open after the helper's request, so that Destroy below has something
    // to close.
    owner.allowClose = false;
    owner.Attach(view);
    ASSERT_TRUE(view.Create());
    // The close request is the last line printed, so once it is heard the earlier lines have been
    // dealt with too.
    EXPECT_TRUE(PollUntil(view, [&] { return owner.closeAsks == 1; }));
    // The noise line and the status 2000 made no report; only the 404 counts.
    ASSERT_EQ(owner.finished.size(), 1u);
    // The URL runs to the end of the line, spaces included.
    EXPECT_EQ(owner.finished[0], std::make_pair(404, std::string("http://127.0.0.1/a b")));
    EXPECT_TRUE(view.IsOpen());
    view.Destroy();
    EXPECT_FALSE(view.IsOpen());
}

}  // namespace
