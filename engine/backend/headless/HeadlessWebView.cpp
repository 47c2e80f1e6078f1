/*
 * Stands in for a web page: loads, closes and finishes go to the trace when there is one, and the
 * answers given through Finish and RequestClose wait in a queue for the next Poll. Open starts
 * with an empty queue, and Close drops reports not yet polled.
 */
#include "engine/backend/headless/HeadlessWebView.h"

#include "engine/log/Trace.h"

namespace eng {

bool HeadlessWebView::Open(std::string& aError) {
    (void)aError;
    mOpen = true;
    mUrl.clear();
    mPending.clear();
    return true;
}

void HeadlessWebView::Load(const std::string& aUrl) {
    mUrl = aUrl;
    if (mTrace) mTrace->Write("web", {{"op", "load"}, {"url", aUrl}});
}

void HeadlessWebView::Close() {
    if (!mOpen) return;
    mOpen = false;
    mPending.clear();
    if (mTrace) mTrace->Write("web", {{"op", "close"}});
}

std::vector<WebViewReport> HeadlessWebView::Poll() {
    std::vector<WebViewReport> reports;
    // Swapping empties the queue, so a report is delivered once.
    reports.swap(mPending);
    return reports;
}

bool HeadlessWebView::Finish(int aStatus) {
    if (!mOpen) return false;
    if (mTrace) mTrace->Write("web", {{"op", "finish"}, {"url", mUrl}, {"status", aStatus}});
    WebViewReport report;
    report.kind = WebViewReport::Kind::Finished;
    report.status = aStatus;
    report.url = mUrl;
    mPending.push_back(std::move(report));
    return true;
}

// The page stays open until Close is called; asking twice before a poll queues two reports.
bool HeadlessWebView::RequestClose() {
    if (!mOpen) return false;
    WebViewReport report;
    report.kind = WebViewReport::Kind::CloseRequested;
    mPending.push_back(std::move(report));
    return true;
}

}  // namespace eng
