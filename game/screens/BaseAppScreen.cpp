/*
 * Ties an extra scene and a back button to the life of a screen. Each life-cycle override first
 * offers its moment to the load or unload check, which acts only if that moment is the configured
 * one, and then passes the call on to BaseScreen. Back requests are filtered by m_BackButtonAccess
 * and end in ScreenManager.
 */
#include "game/screens/BaseAppScreen.h"

#include "engine/world/World.h"
#include "game/screens/ScreenManager.h"

namespace game {

void BaseAppScreen::Describe(eng::Fields<BaseAppScreen>& f) {
    f.Inherit<BaseScreen>();
    f.Field("m_BtnBack", &BaseAppScreen::m_BtnBack);
    f.Field("m_BackButtonAccess", &BaseAppScreen::m_BackButtonAccess);
    f.Field("m_SceneToLoad", &BaseAppScreen::m_SceneToLoad);
    f.Field("m_LoadTime", &BaseAppScreen::m_LoadTime);
    f.Field("m_UnloadTime", &BaseAppScreen::m_UnloadTime);
    f.Field("m_TestSceneToLoad", &BaseAppScreen::m_TestSceneToLoad);
}

// No override passes None, so a load time of None never loads. A scene that is already loaded is
// left alone, so showing the screen again does not add a second copy.
void BaseAppScreen::CheckForSceneToLoad(ESceneLoadTime aMoment) {
    if (m_SceneToLoad.empty() || aMoment != m_LoadTime || GetWorld().IsSceneLoaded(m_SceneToLoad)) return;
    mSceneLoad = GetWorld().LoadSceneAsync(m_SceneToLoad);
}

void BaseAppScreen::CheckForSceneToUnload(ESceneUnloadTime aMoment) {
    if (m_SceneToLoad.empty() || aMoment != m_UnloadTime || !GetWorld().IsSceneLoaded(m_SceneToLoad)) return;
    GetWorld().UnloadSceneAsync(m_SceneToLoad);
}

void BaseAppScreen::OnBeforeActivate() {
    CheckForSceneToLoad(ESceneLoadTime::OnBeforeActivate);
    BaseScreen::OnBeforeActivate();
}

void BaseAppScreen::OnInit(const std::any& aParameter) {
    CheckForSceneToLoad(ESceneLoadTime::OnInit);
    BaseScreen::OnInit(aParameter);
}

void BaseAppScreen::OnShow(bool aBackward) {
    CheckForSceneToLoad(ESceneLoadTime::OnShow);
    BaseScreen::OnShow(aBackward);
    // Paired with the removal in OnHide. The pointer names a virtual method, so a subclass's own
    // OnBtnClickBack is the one that runs.
    if (eng::Button* back = m_BtnBack.Get()) back->onClick.AddListener(this, &BaseAppScreen::OnBtnClickBack);
}

void BaseAppScreen::OnBeforeShow() {
    CheckForSceneToLoad(ESceneLoadTime::OnBeforeShow);
    BaseScreen::OnBeforeShow();
}

void BaseAppScreen::OnAfterShow() {
    CheckForSceneToLoad(ESceneLoadTime::OnAfterShow);
    BaseScreen::OnAfterShow();
}

void BaseAppScreen::OnBeforeDeactivate() {
    CheckForSceneToUnload(ESceneUnloadTime::OnBeforeDeactivate);
    BaseScreen::OnBeforeDeactivate();
}

void BaseAppScreen::OnHide(bool aBackward) {
    CheckForSceneToUnload(ESceneUnloadTime::OnHide);
    BaseScreen::OnHide(aBackward);
    if (eng::Button* back = m_BtnBack.Get()) back->onClick.RemoveListener(this, &BaseAppScreen::OnBtnClickBack);
}

void BaseAppScreen::OnBeforeHide() {
    CheckForSceneToUnload(ESceneUnloadTime::OnBeforeHide);
    BaseScreen::OnBeforeHide();
}

void BaseAppScreen::OnAfterHide() {
    CheckForSceneToUnload(ESceneUnloadTime::OnAfterHide);
    BaseScreen::OnAfterHide();
}

// Ignored gives true here, like Allowed; the two differ only in OnApplicationBack.
bool BaseAppScreen::OnBack() { return m_BackButtonAccess != EBackButtonAccess::NotAllowed; }

// NotAllowed returns true without going back, while Ignored returns false, so the caller can tell
// a blocked key from one this screen leaves alone.
bool BaseAppScreen::OnApplicationBack() {
    switch (m_BackButtonAccess) {
        case EBackButtonAccess::Ignored: return false;
        case EBackButtonAccess::Allowed: OnBtnClickBack(); return true;
        case EBackButtonAccess::NotAllowed: return true;
    }
    // Reached only if the field holds a value outside the three enumerators.
    return false;
}

void BaseAppScreen::OnBtnClickBack() {
    if (ScreenManager* manager = ScreenManager::Instance()) manager->Back();
}

}  // namespace game
