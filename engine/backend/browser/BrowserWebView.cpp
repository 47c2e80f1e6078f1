/*
 * Stands in for an embedded web view with a browser tab: Show opens the loaded address once, and
 * Poll turns a blocked tab or a changed return count into a single report.
 */
#include "engine/backend/browser/BrowserWebView.h"

#include "engine/backend/browser/BrowserPage.h"

namespace eng {

bool BrowserWebView::Open(std::string&) {
    mShown = false;
    mBlocked = false;
    return true;
}

void BrowserWebView::Show(float) {
    if (mShown || mUrl.empty()) return;
    mShown = true;
    // Counted before the tab opens, so the first return already differs: 3 here, 4 in Poll.
    mReturnsAtShow = page::ReturnsToPage();
    mBlocked = !page::OpenTab(mUrl.c_str());
}

std::vector<WebViewReport> BrowserWebView::Poll() {
    std::vector<WebViewReport> reports;
    if (!mShown) return reports;
    if (mBlocked) {
        mShown = false;
        reports.push_back({WebViewReport::Kind::Closed, 0, {}, "the browser blocked the new tab"});
    } else if (page::ReturnsToPage() != mReturnsAtShow) {
        mShown = false;
        reports.push_back({WebViewReport::Kind::CloseRequested, 0, {}, {}});
    }
    return reports;
}

}  // namespace eng
