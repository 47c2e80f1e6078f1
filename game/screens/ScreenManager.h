#pragma once
// Owns every screen: shows a screen by copying its template onto its layer
// under the screen camera and running its show through the command queue,
// hides it (its exit plays, then it is destroyed), keeps at most one live
// copy per screen, keeps the back history, answers the device back key, and
// keeps the screens below a blocking layer from taking input.
//
//   ScreenManager::Instance()->Show(EScreen::MainMenu, EScreenHistory::Register);
//
// A screen is live (HaveScreen) from the frame after its show was asked for
// until its hide is accepted; the back key goes only to live screens whose
// show has run. Refusals return false.
#include <any>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Signal.h"
#include "game/base/GameServices.h"
#include "game/base/SceneSingleton.h"
#include "game/screens/ScreenCommandControl.h"
#include "game/screens/ScreenHistory.h"
#include "game/screens/ScreenLayer.h"
#include "game/screens/ScreenMaps.h"

namespace eng {
class Camera;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class BaseScreen;

class ScreenManager : public SceneSingleton<ScreenManager>, public IScreenService {
public:
    // The layers from the highest value down, for visiting every screen from the top.
    class TopToBottomLayerScreenCollection {
    public:
        TopToBottomLayerScreenCollection() = default;
        // Given the layers in ascending order, keeps them from the top down.
        explicit TopToBottomLayerScreenCollection(std::vector<ScreenLayer*> aLayers);
        std::vector<BaseScreen*> AllScreens() const;  // each layer from its top screen down
        ScreenLayer* GetTopMostUsedLayer() const;
        TopToBottomLayerScreenCollection Under(EScreenLayers aLayerId) const;
        TopToBottomLayerScreenCollection Above(EScreenLayers aLayerId) const;
        const std::vector<ScreenLayer*>& Layers() const { return mScreenLayers; }

    private:
        std::vector<ScreenLayer*> mScreenLayers;
    };

    eng::Signal<BaseScreen*> ScreenInstantiated;
    eng::Signal<BaseScreen*> OnScreenShow;
    eng::Signal<BaseScreen*> OnScreenHide;

    eng::Ref<eng::Camera> m_ScreenCamera;
    const ScreenLayerMap* m_LayerMap = nullptr;
    const ScreenMap* m_ScreenMap = nullptr;

    static void Describe(eng::Fields<ScreenManager>& f);

    eng::Camera* Camera() const { return m_ScreenCamera.Get(); }
    bool InTransition() const { return mCommandControl.InTransition(); }

    bool Show(EScreen aScreenId, EScreenHistory aScreenHistory = EScreenHistory::None);
    bool ShowWithParameter(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory = EScreenHistory::None);
    bool ShowInstant(EScreen aScreenId, EScreenHistory aScreenHistory = EScreenHistory::None);
    bool ShowInstantWithParameter(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory = EScreenHistory::None);
    bool ShowPopupWithParameter(EScreen aScreenId, std::any aParam);
    bool ShowInstantPopupWithParameter(EScreen aScreenId, std::any aParam);

    bool Hide(EScreen aScreenId);
    bool HideInstant(EScreen aScreenId);
    bool HideInstantAllScreenFromLayer(EScreenLayers aLayerId);

    bool HaveScreen(EScreen aScreenId) const;
    BaseScreen* GetScreen(EScreen aScreenId) const;
    template <class T>
    T* GetScreen(EScreen aScreenId) const {
        return dynamic_cast<T*>(GetScreen(aScreenId));
    }
    std::vector<BaseScreen*> GetAllScreenFromLayer(EScreenLayers aLayerId) const;
    template <class T>
    T* GetTopScreenByLayer(EScreenLayers aLayerId) const {
        const ScreenLayer* layer = Layer(aLayerId);
        return layer ? dynamic_cast<T*>(layer->GetTopScreen()) : nullptr;
    }
    int GetTopLayerId() const { return SCREEN_LAYER_COUNT - 1; }
    // Whether a copy of the screen is being created (asked for, not yet live).
    bool IsBeingCreated(EScreen aScreenId) const { return mBeingCreated.count(aScreenId) != 0; }

    bool Back();
    bool RequestBack(EScreen aScreenId);
    void PopHistoryUntil(EScreen aScreenId);
    const ScreenHistory& History() const { return mHistory; }

    void BeginScreenGroup();
    void EndScreenGroup();

    // Places any object with a canvas under the screen camera and on a layer.
    void RegisterScreen(eng::Component* aScreenObject, EScreenLayers aLayerId);

    ScreenLayer* Layer(EScreenLayers aLayerId) const;
    eng::SceneObject* RootLayers() const { return mRootLayers.Get(); }

    // What the game's start-up and main state ask of the screens.
    void ShowTitleLoading() override;
    void ShowMainScreens() override;
    eng::SceneObject* GetScreenCameraObject() override;
    void AddTransitionListener(IScreenTransitionListener& aListener) override;
    void RemoveTransitionListener(IScreenTransitionListener& aListener) override;

protected:
    void Init() override;
    void OnUpdate() override;

private:
    bool ValidateBeforeShow(EScreen aScreenId, bool aInstant);
    eng::Routine InternalShow(EScreen aScreenId, std::any aParam, EScreenHistory aScreenHistory, bool aIsGrouped,
                              bool aInstant);
    eng::Task<BaseScreen*> CreateScreen(EScreen aScreenId);
    void OnCommandShow(BaseScreen* aScreen);
    void OnCommandHide(BaseScreen* aScreen);
    void OnScreenVisibleStateChanged(BaseScreen* aScreen, bool aVisible);
    void NotifyBackPressed();
    void CreateLayers();
    void SetCamera(eng::SceneObject& aObject);
    void SetLayer(eng::SceneObject& aObject, EScreenLayers aLayerId);
    bool AreInputsBlockedByAboveLayers(EScreenLayers aLayerId) const;
    void SetScreensBelowInteractable(EScreenLayers aLayerId, bool aInteractable);
    const ScreenData* DataOf(EScreen aScreenId) const;
    void TraceScreen(const char* aOp, EScreen aScreenId) const;

    std::map<EScreen, eng::Ref<BaseScreen>> mScreenList;
    std::map<EScreenLayers, eng::Ref<ScreenLayer>> mLayerList;
    TopToBottomLayerScreenCollection mTopToBottomScreenCollection;
    ScreenCommandControl mCommandControl;
    ScreenHistory mHistory;
    eng::Ref<eng::SceneObject> mRootLayers;
    std::set<EScreen> mBeingCreated;  // shows accepted whose copy is not live yet
    std::set<EScreen> mReplacedOnceLive;  // being created, but a later show on their single-screen layer came
    std::map<IScreenTransitionListener*, std::pair<eng::ListenerId, eng::ListenerId>> mTransitionListeners;
};

}  // namespace game
