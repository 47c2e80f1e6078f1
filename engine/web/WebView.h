#pragma once
// The in-app web view: one page at a time, shown over the game. The owner
// creates it, loads an address and hears when the page has finished and when
// the player asks to close it. A page whose browser goes away is closed as if
// the player had asked, so the owner has one close path.
// Reports are polled at the frame's input phase, so handlers run on the main
// thread like every other game code.
#include <functional>
#include <memory>
#include <string>

#include "engine/web/WebViewBackend.h"
#include "engine/world/System.h"

namespace eng {

class WebView final : public System {
public:
    using FinishedHandler = std::function<void(int aStatus, const std::string& aUrl)>;
    // Answers whether the page may close now.
    using CloseRequestedHandler = std::function<bool()>;

    explicit WebView(std::unique_ptr<WebViewBackend> aBackend);
    ~WebView() override;

    // Opens an empty page. When the browser cannot start it says so in one
    // log line, gives false, and the page closes at the next frame as if the
    // player had closed it.
    bool Create();
    [[nodiscard]] bool IsOpen() const { return mOpen; }
    void SetLoadingSpinner(bool aOn) { mSpinner = aOn; }
    [[nodiscard]] bool IsLoadingSpinnerOn() const { return mSpinner; }
    void Load(const std::string& aUrl);
    void Show(float aFadeSeconds);
    void ClearCache();
    // Closes the page without asking; no handler runs.
    void Destroy();

    // The address last loaded, or the one the page finished on.
    [[nodiscard]] const std::string& CurrentUrl() const { return mUrl; }
    [[nodiscard]] int LastStatus() const { return mStatus; }

    void SetOnFinished(FinishedHandler aHandler) { mOnFinished = std::move(aHandler); }
    void SetOnCloseRequested(CloseRequestedHandler aHandler) { mOnCloseRequested = std::move(aHandler); }

    void OnFrame(FramePhase aPhase) override;
    void OnQuit() override { Destroy(); }

    [[nodiscard]] WebViewBackend& Backend() { return *mBackend; }

private:
    void Dispatch(const WebViewReport& aReport);
    // The page went away without the game closing it.
    void Lost(const std::string& aWhy);

    std::unique_ptr<WebViewBackend> mBackend;
    bool mOpen = false;
    bool mSpinner = false;
    bool mFailedToStart = false;
    std::string mStartError;
    std::string mUrl;
    int mStatus = 0;
    FinishedHandler mOnFinished;
    CloseRequestedHandler mOnCloseRequested;
};

}  // namespace eng
