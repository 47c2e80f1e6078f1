/*
 * Turns the operations of a screen into state flags, hook calls and signals. With a transition,
 * Show and Hide only start the animation, and the visible signal and after-hooks wait for Activate
 * and Deactivate; without one, Show and Hide send the visible signal themselves. The transition is
 * looked up in Init, so Init has to run before the first Show if the animation is to play.
 */
#include "game/screens/BaseScreen.h"

#include "engine/world/World.h"
#include "engine/log/Trace.h"
#include "game/screens/AnimatedScreenTransition.h"

namespace game {

eng::CanvasGroup* BaseScreen::TakeCanvasGroup() {
    if (!mCanvasGroup) {
        eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
        mCanvasGroup = group ? group : GetObject().AddComponent<eng::CanvasGroup>();
    }
    return mCanvasGroup.Get();
}

void BaseScreen::Init(EScreen aScreenId, EScreenHistory aHistory, EScreenLayers aLayer, std::any aParameter) {
    if (!mScreenTransition) mScreenTransition = GetComponent<AnimatedScreenTransition>();
    TakeCanvasGroup();
    mScreenId = aScreenId;
    mHistory = aHistory;
    mParameters = std::move(aParameter);
    mLayer = aLayer;
    mIsInitialized = true;
    // Comes last, so that an override already finds the id, layer, history and canvas group in
    // place.
    OnInit(mParameters);
}

bool BaseScreen::CanUseTransition() const { return mScreenTransition != nullptr; }

bool BaseScreen::IsInteractable() const { return mCanvasGroup && mCanvasGroup->IsInteractable(); }

void BaseScreen::Show() {
    mHasBeenShown = true;
    if (AnimatedScreenTransition* transition = mScreenTransition.Get()) {
        OnBeforeShow();
        // Holds back the next queued command until Activate clears it.
        mIsTransitionning = true;
        transition->PlayScreenAnimationIn();
    } else {
        OnShow(false);
        VisibleStateChanged.Invoke(true);
    }
}

void BaseScreen::Hide() {
    if (AnimatedScreenTransition* transition = mScreenTransition.Get()) {
        OnBeforeHide();
        mIsTransitionning = true;
        transition->PlayScreenAnimationOut();
    } else {
        OnHide(false);
        VisibleStateChanged.Invoke(false);
    }
}

void BaseScreen::Activate() {
    // Without a transition Show has already sent the visible signal, so it must not be sent twice.
    if (CanUseTransition()) {
        mIsTransitionning = false;
        VisibleStateChanged.Invoke(true);
        OnAfterShow();
    }
    OnActivate();
    ActivatedStateChanged.Invoke(true);
}

void BaseScreen::Deactivate() {
    if (CanUseTransition()) {
        mIsTransitionning = false;
        VisibleStateChanged.Invoke(false);
        OnAfterHide();
    }
    OnDeactivate();
    ActivatedStateChanged.Invoke(false);
}

void BaseScreen::PreDeactivate() {
    SetInteractable(false);
    OnBeforeDeactivate();
}

void BaseScreen::SetInteractable(bool aInteractable) {
    eng::CanvasGroup* group = TakeCanvasGroup();
    // The hook reports changes only; setting the value already in force does nothing.
    if (group->IsInteractable() == aInteractable) return;
    group->SetInteractable(aInteractable);
    OnInteractableStateChanged(aInteractable);
}

void BaseScreen::OnDestroy() {
    // Still Last for a copy the manager did not create, which therefore leaves no trace.
    if (mCreatedAs == EScreen::Last) return;
    if (eng::Trace* trace = GetWorld().GetTrace())
        trace->Write("screen", {{"op", "destroyed"}, {"id", ScreenName(mCreatedAs)}});
}

}  // namespace game
