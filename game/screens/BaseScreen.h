#pragma once
// The base of every screen: the operations the screen manager calls, the
// hooks a screen overrides, in the order they run, and the optional animated
// transition whose end the animation reports back (ScreenActivate,
// ScreenDeactivate).
//
// Shown through the queue and later hidden through it, a screen with a
// transition gets: OnBeforeActivate (created) - OnInit (next frame) -
// OnBeforeShow, trigger "in" - OnAfterShow, OnActivate (the "in" state left) -
// OnBeforeDeactivate (hide accepted) - OnBeforeHide, trigger "out" -
// OnAfterHide, OnDeactivate (the "out" state left; destroyed). One without
// transition gets OnShow(false) and OnHide(false) instead, and becomes
// visible / invisible at once.
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/scene/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/ScreenInterfaces.h"

namespace game {

class AnimatedScreenTransition;

class BaseScreen : public eng::Component, public IBaseScreen, public IActivatable {
public:
    eng::Signal<bool> ActivatedStateChanged;  // true: became active; false: deactivated
    eng::Signal<bool> VisibleStateChanged;    // true: became visible; false: invisible (then destroyed)
    std::string m_SoundTransitionIn;
    std::string m_SoundTransitionOut;

    static void Describe(eng::Fields<BaseScreen>& f) {
        f.Field("m_SoundTransitionIn", &BaseScreen::m_SoundTransitionIn);
        f.Field("m_SoundTransitionOut", &BaseScreen::m_SoundTransitionOut);
    }

    // Once, one frame after the copy was created.
    void Init(EScreen aScreenId, EScreenHistory aHistory, EScreenLayers aLayer, std::any aParameter = {});

    // IBaseScreen
    EScreen ScreenId() const override { return mScreenId; }
    EScreenHistory History() const override { return mHistory; }
    const std::any& Parameters() const override { return mParameters; }
    bool IsInitialized() const override { return mIsInitialized; }
    // Its show has run (the manager's command reached it): it is on screen or on its way.
    [[nodiscard]] bool HasBeenShown() const { return mHasBeenShown; }
    bool IsInteractable() const override;
    void Show() override;
    void Hide() override;
    void SetInteractable(bool aInteractable) override;
    bool HideRequested() override { return OnValidateBeforeHide(); }
    bool BackRequested() override { return OnBack(); }
    bool ApplicationBackRequested() override { return OnApplicationBack(); }

    // IActivatable
    void PreActivate() override { OnBeforeActivate(); }
    void Activate() override;
    void PreDeactivate() override;
    void Deactivate() override;

    EScreenLayers Layer() const { return mLayer; }
    bool CanUseTransition() const;
    bool IsTransitionning() const { return mIsTransitionning; }
    const std::string& SoundTransitionIn() const { return m_SoundTransitionIn; }
    const std::string& SoundTransitionOut() const { return m_SoundTransitionOut; }
    AnimatedScreenTransition* GetTransition() const { return mScreenTransition.Get(); }

protected:
    virtual void OnBeforeActivate() {}
    virtual void OnBeforeDeactivate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnBeforeShow() {}
    virtual void OnAfterShow() {}
    virtual void OnBeforeHide() {}
    virtual void OnAfterHide() {}
    virtual void OnInit(const std::any& /*aParameter*/) {}
    virtual void OnShow(bool /*aBackward*/ = false) {}
    virtual void OnHide(bool /*aBackward*/ = false) {}
    virtual bool OnValidateBeforeHide() { return true; }
    virtual void OnInteractableStateChanged(bool /*aInteractable*/) {}
    virtual bool OnApplicationBack() { return false; }
    virtual bool OnBack() { return true; }

    void OnDestroy() override;

private:
    friend class ScreenManager;
    eng::CanvasGroup* TakeCanvasGroup();

    eng::Ref<AnimatedScreenTransition> mScreenTransition;
    EScreen mScreenId = EScreen::Last;
    EScreenHistory mHistory = EScreenHistory::None;
    std::any mParameters;
    EScreenLayers mLayer = EScreenLayers::Background;
    eng::Ref<eng::CanvasGroup> mCanvasGroup;
    bool mIsTransitionning = false;
    bool mIsInitialized = false;
    bool mHasBeenShown = false;
    EScreen mCreatedAs = EScreen::Last;  // set by the manager, for the trace of its end
};

}  // namespace game
