#pragma once
// The contest page as the menu sees it: a copy of its template (the loading
// spinner and the game's own close control over the menu) standing for the
// platform's one web view page. Closing the object closes the page.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"

namespace eng {
class WebView;
}  // namespace eng

namespace game {

class ContestWebView : public eng::Component {
public:
    using FinishedHandler = std::function<void(int aStatus, const std::string& aUrl)>;
    // Answers whether the page may close.
    using CloseRequestedHandler = std::function<bool()>;

    eng::Ref<eng::SceneObject> m_Spinner;  // shown while the page loads
    eng::Ref<eng::Button> m_BtnClose;      // asks to close, as the browser's own close does

    static void Describe(eng::Fields<ContestWebView>& f) {
        f.Field("m_Spinner", &ContestWebView::m_Spinner);
        f.Field("m_BtnClose", &ContestWebView::m_BtnClose);
    }

    // Opens the page; false (one log line) when there is no browser, and the
    // page then closes at the next frame as if the player had closed it.
    bool Create();
    void SetLoadingSpinner(bool aOn);
    void Load(const std::string& aUrl);
    void Show(float aFadeSeconds);
    void ClearCache();
    // Closes the page now, without asking; destroying the object does it too.
    void Close();
    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] std::string CurrentUrl() const;
    [[nodiscard]] bool IsLoadingSpinnerOn() const;

    void SetOnFinished(FinishedHandler aHandler) { mOnFinished = std::move(aHandler); }
    void SetOnCloseRequested(CloseRequestedHandler aHandler) { mOnCloseRequested = std::move(aHandler); }
    // The close control: the owner is asked, as for the browser's close.
    void RequestClose();

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] eng::WebView* Page() const;
    void ShowSpinner();

    bool mOwnsPage = false;
    bool mNoBrowser = false;  // no web view system: closes at the next frame
    FinishedHandler mOnFinished;
    CloseRequestedHandler mOnCloseRequested;
};

}  // namespace game
