/*
 * Puts the world's shared web view behind one component. Create claims the page by setting
 * mOwnsPage, and Page() hands out the view only while that claim holds, so calls such as Load and
 * Show do nothing before Create or after Close. The browser's own close and the game's close
 * button both ask mOnCloseRequested, and having no handler counts as yes.
 */
#include "game/menus/ContestWebView.h"

#include "engine/core/Log.h"
#include "engine/web/WebView.h"
#include "engine/world/World.h"

namespace game {

eng::WebView* ContestWebView::Page() const { return mOwnsPage ? GetWorld().TryGet<eng::WebView>() : nullptr; }

bool ContestWebView::Create() {
    if (m_BtnClose) {
        // Removing first keeps a single listener if Create runs again.
        m_BtnClose->onClick.RemoveListener(this, &ContestWebView::RequestClose);
        m_BtnClose->onClick.AddListener(this, &ContestWebView::RequestClose);
    }
    eng::WebView* view = GetWorld().TryGet<eng::WebView>();
    if (!view) {
        eng::Log::Error("web view: this platform has no browser for the contest page");
        // Closing waits for OnUpdate because the owner still calls SetLoadingSpinner and Load
        // right after Create.
        mNoBrowser = true;
        return false;
    }
    mOwnsPage = true;
    // Handlers hold a reference, never this: the page may report after the object is gone.
    eng::Ref<ContestWebView> self(this);
    view->SetOnFinished([self](int aStatus, const std::string& aUrl) {
        if (self && self->mOwnsPage && self->mOnFinished) self->mOnFinished(aStatus, aUrl);
    });
    view->SetOnCloseRequested([self]() {
        if (!self || !self->mOwnsPage) return true;
        return !self->mOnCloseRequested || self->mOnCloseRequested();
    });
    return view->Create();
}

void ContestWebView::SetLoadingSpinner(bool aOn) {
    if (eng::WebView* view = Page()) view->SetLoadingSpinner(aOn);
    ShowSpinner();
}

void ContestWebView::Load(const std::string& aUrl) {
    if (eng::WebView* view = Page()) view->Load(aUrl);
}

void ContestWebView::Show(float aFadeSeconds) {
    if (eng::WebView* view = Page()) view->Show(aFadeSeconds);
}

void ContestWebView::ClearCache() {
    if (eng::WebView* view = Page()) view->ClearCache();
}

bool ContestWebView::IsOpen() const {
    const eng::WebView* view = Page();
    return view && view->IsOpen();
}

std::string ContestWebView::CurrentUrl() const {
    const eng::WebView* view = Page();
    return view ? view->CurrentUrl() : std::string();
}

bool ContestWebView::IsLoadingSpinnerOn() const {
    const eng::WebView* view = Page();
    return view && view->IsLoadingSpinnerOn();
}

void ContestWebView::ShowSpinner() {
    if (eng::SceneObject* spinner = m_Spinner.Get()) {
        const bool on = IsLoadingSpinnerOn();
        if (spinner->IsActiveSelf() != on) spinner->SetActive(on);
    }
}

void ContestWebView::RequestClose() {
    // The handler may already have called Close, as the main menu's does; this second Close then
    // finds no page.
    if (!mOnCloseRequested || mOnCloseRequested()) Close();
}

void ContestWebView::Close() {
    eng::WebView* view = Page();
    // Dropped before Destroy, so a handler that runs during it sees a page no longer owned.
    mOwnsPage = false;
    // The handlers stay (they may be running): they do nothing for a page no longer owned.
    if (view) view->Destroy();
}

void ContestWebView::OnUpdate() {
    ShowSpinner();
    if (mNoBrowser) {
        // Cleared first, so the owner is asked once even if it answers no.
        mNoBrowser = false;
        RequestClose();
    }
}

void ContestWebView::OnDestroy() {
    if (m_BtnClose) m_BtnClose->onClick.RemoveListener(this, &ContestWebView::RequestClose);
    Close();
}

}  // namespace game
