#pragma once
// Where the web view's page really lives: a browser in a helper process on
// the desktop, nothing but trace lines headless. The WebView system talks to
// one backend and turns what it reports into the page's notifications.
#include <string>
#include <vector>

namespace eng {

// One thing the page did since the last poll.
struct WebViewReport {
    enum class Kind { Finished, CloseRequested, Closed };
    Kind kind = Kind::Finished;
    int status = 0;        // Finished: the main resource's HTTP status (0: no answer)
    std::string url;       // Finished: the address the page ended on
    std::string message;   // Closed: why, when it was not asked for
};

class WebViewBackend {
public:
    virtual ~WebViewBackend() = default;
    // Opens the page's window (hidden until Show); false with aError when it cannot.
    virtual bool Open(std::string& aError) = 0;
    virtual void Load(const std::string& aUrl) = 0;
    virtual void Show(float aFadeSeconds) = 0;
    virtual void ClearCache() = 0;
    // Ends the page; no report follows.
    virtual void Close() = 0;
    // What happened since the last call; never blocks.
    [[nodiscard]] virtual std::vector<WebViewReport> Poll() = 0;
};

}  // namespace eng
