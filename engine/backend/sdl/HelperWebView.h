#pragma once
// The desktop page: a real browser in a helper process (skyhunt-webview), so
// the browser's toolkit never runs in the game's process or frame loop. The
// game starts it with an argument list (no shell) and speaks a line protocol
// over two pipes:
//   game -> helper: "load URL", "show", "clear-cache", "quit"
//   helper -> game: "ready", "finished STATUS URL", "close-requested"
// Lines the game does not know are ignored. A helper that exits (or cannot
// start) reports Closed.
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/web/WebViewBackend.h"

namespace eng {

class HelperWebView final : public WebViewBackend {
public:
    // aCommand: the program and its first arguments (a wrapper such as
    // xvfb-run may come first); the helper's own path is its last word.
    explicit HelperWebView(std::vector<std::string> aCommand);
    ~HelperWebView() override;

    bool Open(std::string& aError) override;
    void Load(const std::string& aUrl) override;
    void Show(float aFadeSeconds) override;
    void ClearCache() override;
    void Close() override;
    [[nodiscard]] std::vector<WebViewReport> Poll() override;

    [[nodiscard]] pid_t HelperPid() const { return mPid; }

private:
    void Send(const std::string& aLine);
    void ParseLine(const std::string& aLine, std::vector<WebViewReport>& aReports);
    // Reaps the helper's process group, killing it when it does not leave in time.
    void Reap(double aGraceSeconds);

    std::vector<std::string> mCommand;
    pid_t mPid = -1;
    int mToHelper = -1;
    int mFromHelper = -1;
    std::string mBuffer;
};

// The helper program installed beside the running executable, or "" when there is none.
[[nodiscard]] std::string DefaultWebViewHelper();

}  // namespace eng
