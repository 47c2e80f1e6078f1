/*
 * Runs the web page in a child process and talks to it in lines over two pipes. Open starts the
 * child with the pipes as its standard input and output; Load, Show and ClearCache write commands,
 * and Poll collects the answers without blocking and turns them into reports. The process id and
 * both descriptors are -1 while no helper runs, which the other methods test. Both ways out, Close
 * and the end of output seen in Poll, close the pipes and then reap the process group.
 */
#include "engine/backend/sdl/HelperWebView.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace eng {
namespace {

constexpr std::size_t MAX_LINE_BYTES = 64 * 1024;
constexpr const char* HELPER_NAME = "skyhunt-webview";

// Resetting to -1 keeps a second call from closing a number the system has since given to another
// file.
void CloseFd(int& aFd) {
    if (aFd >= 0) ::close(aFd);
    aFd = -1;
}

}  // namespace

HelperWebView::HelperWebView(std::vector<std::string> aCommand) : mCommand(std::move(aCommand)) {}

HelperWebView::~HelperWebView() { Close(); }

bool HelperWebView::Open(std::string& aError) {
    // Ends a helper still running from an earlier Open, so one object has one child at most.
    Close();
    if (mCommand.empty() || mCommand.front().empty()) {
        aError = "no web view helper program";
        return false;
    }
    // A dead helper must not kill the game with SIGPIPE when it is written to.
    ::signal(SIGPIPE, SIG_IGN);
    // O_CLOEXEC closes all four ends at exec, while the copies dup2 makes stay open. The helper
    // thus keeps no write end of its own input, which would hide the end of that input from it.
    int toHelper[2];
    int fromHelper[2];
    if (::pipe2(toHelper, O_CLOEXEC) != 0) {
        aError = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(fromHelper, O_CLOEXEC) != 0) {
        aError = std::string("no pipe: ") + std::strerror(errno);
        ::close(toHelper[0]);
        ::close(toHelper[1]);
        return false;
    }
    // Everything the child needs is built before fork: only async-signal-safe calls after it.
    std::vector<char*> argv;
    // argv points into mCommand's strings, so they must not change before exec; the null ends the
    // list.
    for (std::string& word : mCommand) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        aError = std::string("cannot start the web view helper: ") + std::strerror(errno);
        for (int fd : {toHelper[0], toHelper[1], fromHelper[0], fromHelper[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // Its own process group, so that a wrapper and everything it started end together.
        ::setpgid(0, 0);
        ::dup2(toHelper[0], STDIN_FILENO);
        ::dup2(fromHelper[1], STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        static const char MESSAGE[] = "skyhunt-webview: cannot run the helper program\n";
        (void)!::write(STDERR_FILENO, MESSAGE, sizeof MESSAGE - 1);
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    ::close(toHelper[0]);
    ::close(fromHelper[1]);
    // Parent and child both set the group, so it exists here whichever ran first, and Reap can
    // signal it. The parent's copy of the output's write end is closed by now; left open, it would
    // keep Poll from ever reading the end of the output.
    mPid = pid;
    mToHelper = toHelper[1];
    mFromHelper = fromHelper[0];
    ::fcntl(mFromHelper, F_SETFL, ::fcntl(mFromHelper, F_GETFL) | O_NONBLOCK);
    ::fcntl(mToHelper, F_SETFL, ::fcntl(mToHelper, F_GETFL) | O_NONBLOCK);
    mBuffer.clear();
    return true;
}

void HelperWebView::Send(const std::string& aLine) {
    if (mToHelper < 0) return;
    const std::string line = aLine + "\n";
    // A helper that has gone shows as EPIPE here and as the end of its output in Poll.
    (void)!::write(mToHelper, line.data(), line.size());
}

void HelperWebView::Load(const std::string& aUrl) {
    // One command a line: an address with a line break would smuggle in another.
    if (aUrl.find_first_of("\r\n") != std::string::npos) return;
    Send("load " + aUrl);
}

void HelperWebView::Show(float aFadeSeconds) {
    (void)aFadeSeconds;  // the desktop window appears at once
    Send("show");
}

void HelperWebView::ClearCache() { Send("clear-cache"); }

void HelperWebView::Close() {
    if (mPid < 0) return;
    // Has to be sent before the pipe closes. The helper then has two seconds to leave, during
    // which this call blocks.
    Send("quit");
    CloseFd(mToHelper);
    CloseFd(mFromHelper);
    Reap(2.0);
}

void HelperWebView::Reap(double aGraceSeconds) {
    if (mPid < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(aGraceSeconds);
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(mPid, &status, WNOHANG);
        // waitpid gives 0 while the helper still runs. An error other than EINTR means there is no
        // child to wait for, so the loop ends early.
        if (done == mPid || (done < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-mPid, SIGKILL);
            ::waitpid(mPid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Whatever the helper left in its group (a wrapper's display server) goes too.
    ::kill(-mPid, SIGTERM);
    mPid = -1;
}

std::vector<WebViewReport> HelperWebView::Poll() {
    std::vector<WebViewReport> reports;
    if (mFromHelper < 0) return reports;
    bool ended = false;
    char chunk[4096];
    while (true) {
        const ssize_t n = ::read(mFromHelper, chunk, sizeof chunk);
        if (n > 0) {
            mBuffer.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes means that the write end is closed. EAGAIN only means that nothing more is
        // there yet, and the helper lives on.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ended = true;
        break;
    }
    // Only whole lines are parsed: from "close-requested\nfini" the first is reported and "fini"
    // waits for its rest. An unfinished line over 64 KiB is dropped to bound the buffer.
    std::size_t start = 0;
    for (std::size_t end; (end = mBuffer.find('\n', start)) != std::string::npos; start = end + 1)
        ParseLine(mBuffer.substr(start, end - start), reports);
    mBuffer.erase(0, start);
    if (mBuffer.size() > MAX_LINE_BYTES) mBuffer.clear();
    // Comes after the parsing, so the helper's last lines are reported ahead of Closed. With the
    // descriptors at -1, later polls return nothing.
    if (ended) {
        CloseFd(mToHelper);
        CloseFd(mFromHelper);
        Reap(0.5);
        WebViewReport closed;
        closed.kind = WebViewReport::Kind::Closed;
        closed.message = "the web view helper ended";
        reports.push_back(std::move(closed));
    }
    return reports;
}

void HelperWebView::ParseLine(const std::string& aLine, std::vector<WebViewReport>& aReports) {
    if (aLine == "close-requested") {
        WebViewReport report;
        report.kind = WebViewReport::Kind::CloseRequested;
        aReports.push_back(std::move(report));
        return;
    }
    static const std::string FINISHED = "finished ";
    if (aLine.compare(0, FINISHED.size(), FINISHED) != 0) return;
    const std::string rest = aLine.substr(FINISHED.size());
    // "finished 200 URL" leaves "200 URL", split at index 3. With no space the whole rest is the
    // status and the address stays empty.
    const std::size_t space = rest.find(' ');
    const std::string statusWord = rest.substr(0, space);
    // Digits only, three at most, so stoi can neither throw nor overflow.
    if (statusWord.empty() || statusWord.size() > 3 || statusWord.find_first_not_of("0123456789") != std::string::npos)
        return;
    WebViewReport report;
    report.kind = WebViewReport::Kind::Finished;
    report.status = std::stoi(statusWord);
    report.url = space == std::string::npos ? std::string() : rest.substr(space + 1);
    aReports.push_back(std::move(report));
}

std::string DefaultWebViewHelper() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // For a program at /opt/bin/game this tries /opt/bin first, then
    // /opt/engine/backend/sdl/webview-helper; the first that exists wins.
    for (const std::filesystem::path& candidate :
         {self.parent_path() / HELPER_NAME, self.parent_path().parent_path() / "engine/backend/sdl/webview-helper" / HELPER_NAME}) {
        if (std::filesystem::exists(candidate, ec)) return candidate.string();
    }
    return {};
}

}  // namespace eng
