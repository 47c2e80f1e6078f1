#pragma once
// The contest page in the browser: a new tab. The game cannot see into it
// (another site), so it learns only that the player came back: the return to
// the game's tab is the page's close control, which runs the game's close flow.
// A tab the browser blocks closes the page at once, as the player would.
#include "engine/web/WebViewBackend.h"

namespace eng {

class BrowserWebView final : public WebViewBackend {
public:
    bool Open(std::string& aError) override;
    void Load(const std::string& aUrl) override { mUrl = aUrl; }
    void Show(float aFadeSeconds) override;
    void ClearCache() override {}
    void Close() override { mShown = false; }
    [[nodiscard]] std::vector<WebViewReport> Poll() override;

private:
    std::string mUrl;
    bool mShown = false;
    bool mBlocked = false;
    int mReturnsAtShow = 0;  // the page's count of returns when the tab opened
};

}  // namespace eng
