/*
 * Keeps the state of one page and turns a backend's reports into calls to the owner's handlers.
 * Create must come before Load and Show, which do nothing while the page is closed; OnFrame then
 * polls in the input phase and hands the reports to Dispatch. A failed start leaves the page open
 * until the next such frame, where Lost closes it unless Destroy came first.
 */
#include "engine/web/WebView.h"

#include <cassert>

#include "engine/core/Log.h"

namespace eng {

WebView::WebView(std::unique_ptr<WebViewBackend> aBackend) : mBackend(std::move(aBackend)) {
    assert(mBackend && "a web view needs a backend");
}

WebView::~WebView() { Destroy(); }

bool WebView::Create() {
    if (mOpen) return true;
    mOpen = true;
    mStatus = 0;
    mUrl.clear();
    mStartError.clear();
    mFailedToStart = !mBackend->Open(mStartError);
    if (mFailedToStart) Log::Error("web view: cannot open the page: " + mStartError);
    return !mFailedToStart;
}

void WebView::Load(const std::string& aUrl) {
    if (!mOpen) return;
    mUrl = aUrl;
    mStatus = 0;
    if (!mFailedToStart) mBackend->Load(aUrl);
}

void WebView::Show(float aFadeSeconds) {
    if (mOpen && !mFailedToStart) mBackend->Show(aFadeSeconds);
}

void WebView::ClearCache() {
    if (mOpen && !mFailedToStart) mBackend->ClearCache();
}

void WebView::Destroy() {
    if (!mOpen) return;
    mOpen = false;
    mSpinner = false;
    // The backend never opened, so there is nothing to close there.
    if (mFailedToStart) {
        mFailedToStart = false;
        return;
    }
    mBackend->Close();
}

void WebView::OnFrame(FramePhase aPhase) {
    if (aPhase != FramePhase::Input || !mOpen) return;
    if (mFailedToStart) {
        Lost(mStartError);
        return;
    }
    for (const WebViewReport& report : mBackend->Poll()) {
        // A handler may have closed the page, and the remaining reports are then dropped.
        if (!mOpen) break;
        Dispatch(report);
    }
}

void WebView::Dispatch(const WebViewReport& aReport) {
    switch (aReport.kind) {
    case WebViewReport::Kind::Finished:
        mStatus = aReport.status;
        // An empty address keeps the one given to Load.
        if (!aReport.url.empty()) mUrl = aReport.url;
        mSpinner = false;
        if (mOnFinished) mOnFinished(mStatus, mUrl);
        break;
    case WebViewReport::Kind::CloseRequested:
        // Without an owner to ask, the player's close wins.
        if (!mOnCloseRequested || mOnCloseRequested()) Destroy();
        break;
    case WebViewReport::Kind::Closed:
        Lost(aReport.message);
        break;
    }
}

void WebView::Lost(const std::string& aWhy) {
    Log::Warning("web view: the page closed by itself (" + (aWhy.empty() ? std::string("no reason given") : aWhy) +
                 "); closing it as the player would");
    // The owner closes it as if the player had: the same path as an allowed close.
    Destroy();
    // The page is already closed, so the answer changes nothing; the call only tells the owner.
    if (mOnCloseRequested) (void)mOnCloseRequested();
}

}  // namespace eng
