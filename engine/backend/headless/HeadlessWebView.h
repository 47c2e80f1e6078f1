#pragma once
// The headless page: no browser. What the game asks of the page goes to the
// trace as "web" lines; scripts and tests answer for the page (Finish,
// RequestClose), as "web finish STATUS" and "web close" do.
#include <string>
#include <vector>

#include "engine/web/ScriptedPage.h"
#include "engine/web/WebViewBackend.h"

namespace eng {

class Trace;

class HeadlessWebView final : public WebViewBackend, public ScriptedPage {
public:
    explicit HeadlessWebView(Trace* aTrace) : mTrace(aTrace) {}

    bool Open(std::string& aError) override;
    void Load(const std::string& aUrl) override;
    void Show(float aFadeSeconds) override { (void)aFadeSeconds; }
    void ClearCache() override {}
    void Close() override;
    [[nodiscard]] std::vector<WebViewReport> Poll() override;

    [[nodiscard]] bool IsOpen() const { return mOpen; }
    [[nodiscard]] const std::string& LoadedUrl() const { return mUrl; }
    bool Finish(int aStatus) override;
    bool RequestClose() override;

private:
    Trace* mTrace;
    bool mOpen = false;
    std::string mUrl;
    std::vector<WebViewReport> mPending;
};

}  // namespace eng
