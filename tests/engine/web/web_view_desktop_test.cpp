// The desktop web view for real: the helper's browser under Xvfb loads a page
// from a server on 127.0.0.1 and reports its status and address.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/HelperWebView.h"
#include "engine/web/WebView.h"

namespace {

// A tiny HTTP/1.0 server: every request is answered with a small page (or 404
// for anything but /contest) and its request line kept. It stops by itself.
class LocalPageServer {
public:
    // Sets up the listening socket and starts the serving thread last, once the socket and port
    // are settled. If any step before that fails, the port stays 0 and no thread exists, which the
    // test detects through Port().
    LocalPageServer() {
        mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, so parallel runs do not collide; getsockname
        // then reads back which it was.
        address.sin_port = 0;
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(mSocket, 8) != 0)
            return;
        socklen_t length = sizeof address;
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~LocalPageServer() {
        // The order matters: the thread must have ended before its socket is closed, or it could
        // poll a descriptor number that has since been reused. An idle thread notices the flag
        // within about 100 ms.
        mStop = true;
        if (mThread.joinable()) mThread.join();
        if (mSocket >= 0) ::close(mSocket);
    }
    [[nodiscard]] int Port() const { return mPort; }
    // Returns a copy made under the lock, because the serving thread may be appending at the same
    // time.
    [[nodiscard]] std::vector<std::string> RequestLines() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

private:
    // Handles one connection at a time until told to stop, after 50 connections or after 90
    // seconds, which outlasts the 60 seconds the test waits for its page.
    void Serve() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        for (int served = 0; served < 50 && !mStop && std::chrono::steady_clock::now() < deadline;) {
            pollfd wait{mSocket, POLLIN, 0};
            // The short timeout brings the loop back to its stop and deadline checks even when
            // nobody connects.
            if (::poll(&wait, 1, 100) <= 0) continue;
            const int client = ::accept4(mSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++served;
            std::string request;
            char chunk[2048];
            // The headers may arrive in pieces and the blank line may be split between two reads,
            // so the whole text is searched each time. The size limit, and the two-second wait
            // below, end the reading for a client that never finishes its headers.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
                pollfd in{client, POLLIN, 0};
                if (::poll(&in, 1, 2000) <= 0) break;
                const ssize_t n = ::read(client, chunk, sizeof chunk);
                if (n <= 0) break;
                request.append(chunk, static_cast<std::size_t>(n));
            }
            const std::string line = request.substr(0, request.find("\r\n"));
            {
                // The block ends the lock before the reply is written, so RequestLines() does not
                // wait on the network.
                std::lock_guard<std::mutex> lock(mMutex);
                mRequests.push_back(line);
            }
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test; the query string after /contest does not matter.
            const bool contest = line.rfind("GET /contest", 0) == 0;
            const std::string body = contest ? "<html><body><h1>Contest</h1></body></html>" : "not here";
            const std::string response = std::string(contest ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                                         "\r\nContent-Type: text/html\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            (void)!::write(client, response.data(), response.size());
            ::close(client);
        }
    }

    int mSocket = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::vector<std::string> mRequests;
    // Declared last, so the members that Serve uses are constructed before the thread can start.
    std::thread mThread;
};

// Looks for an executable in each folder of PATH. For "/usr/bin:/bin" the first colon is at 8, so
// the second folder starts at 9; finding no further colon ends the search after that folder. Empty
// entries are skipped, and an unset PATH gives false.
bool OnPath(const std::string& aProgram) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = rest.find(':', start);
        const std::string folder = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && ::access((folder + "/" + aProgram).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

TEST(WebViewDesktop, LocalContestPageFinishesWith200AndTheAddressSent) {
    const std::string helper = SKYHUNT_WEBVIEW_HELPER;
    // A machine without the virtual display or the helper skips the test instead of failing it.
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (!std::filesystem::exists(helper)) GTEST_SKIP() << "the web view helper was not built: " << helper;

    LocalPageServer server;
    ASSERT_GT(server.Port(), 0) << "no local server";
    // The query carries the escapes %2B and %20, so the later comparisons also show that the
    // address is neither decoded nor escaped a second time on its way.
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) +
                            "/contest?UID=3f9c%2Bid%20x&CHANCE=1";

    // A display of its own for the browser; the helper runs under it.
    eng::WebView view(std::make_unique<eng::HelperWebView>(
        std::vector<std::string>{"xvfb-run", "-a", "-s", "-screen 0 640x480x24", helper}));
    std::vector<std::pair<int, std::string>> finished;
    int closeAsks = 0;
    view.SetOnFinished([&](int aStatus, const std::string& aUrl) { finished.emplace_back(aStatus, aUrl); });
    view.SetOnCloseRequested([&] {
        ++closeAsks;
        return true;
    });
    ASSERT_TRUE(view.Create());
    view.SetLoadingSpinner(true);
    view.Load(url);
    view.Show(0.4f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The view is driven by hand as a frame loop would do it. The loop ends at the first finished
    // page, when the view closes or after 60 seconds, and the message below tells the last two
    // apart.
    while (finished.empty() && view.IsOpen() && std::chrono::steady_clock::now() < deadline) {
        view.OnFrame(eng::FramePhase::Input);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(finished.size(), 1u) << (view.IsOpen() ? "the page never finished" : "the helper ended early");
    EXPECT_EQ(finished[0].first, 200);
    EXPECT_EQ(finished[0].second, url);
    // The test switched the spinner on and never off, so finishing the page must have done it.
    EXPECT_FALSE(view.IsLoadingSpinnerOn());
    EXPECT_EQ(closeAsks, 0);
    const auto requests = server.RequestLines();
    ASSERT_FALSE(requests.empty());
    // Only the first request is compared, as a browser may ask for more, such as an icon.
    EXPECT_EQ(requests[0], "GET /contest?UID=3f9c%2Bid%20x&CHANCE=1 HTTP/1.1");
    view.Destroy();
}

}  // namespace
