/*
 * Declares the layer between BaseScreen and the application's own screens, taking over the base's
 * show, hide and back hooks. The load and unload enumerations name moments after those hooks, and
 * the two CheckFor methods each take such a moment as their argument. The EnumNames
 * specialisations at the end give the enumerators as text.
 */
#pragma once
// A screen of the application: an optional back button, a policy for the back
// action and the device back key, and a scene that belongs to the screen,
// loaded additively and unloaded at chosen moments of its life.
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/screens/BaseScreen.h"
#include "engine/scene/FieldsFwd.h"

namespace game {

enum class EBackButtonAccess { Allowed = 0, NotAllowed = 1, Ignored = 2 };
// The numbers do not follow the running order: OnShow is 3, OnBeforeShow 4. By the order in
// BaseScreen.h a screen without transition gets OnShow, one with a transition OnBeforeShow and
// OnAfterShow, so the chosen moment has to suit the screen.
enum class ESceneLoadTime { None = 0, OnBeforeActivate = 1, OnInit = 2, OnShow = 3, OnBeforeShow = 4, OnAfterShow = 5 };
enum class ESceneUnloadTime { None = 0, OnBeforeDeactivate = 1, OnHide = 2, OnBeforeHide = 3, OnAfterHide = 4 };

class BaseAppScreen : public BaseScreen {
public:
    eng::Ref<eng::Button> m_BtnBack;
    EBackButtonAccess m_BackButtonAccess = EBackButtonAccess::Allowed;
    std::string m_SceneToLoad;
    ESceneLoadTime m_LoadTime = ESceneLoadTime::None;
    ESceneUnloadTime m_UnloadTime = ESceneUnloadTime::None;
    std::string m_TestSceneToLoad;

    static void Describe(eng::Fields<BaseAppScreen>& f);

    const std::string& SceneToLoad() const { return m_SceneToLoad; }
    const std::string& TestSceneToLoad() const { return m_TestSceneToLoad; }
    EBackButtonAccess BackButtonAccess() const { return m_BackButtonAccess; }
    void SetBackButtonAccess(EBackButtonAccess aAccess) { m_BackButtonAccess = aAccess; }

    // The back action: asks the screen manager to go back.
    virtual void OnBtnClickBack();

protected:
    // An override in a derived screen replaces the one declared here; to keep this class's
    // handling it must call the BaseAppScreen version itself.
    void OnBeforeActivate() override;
    void OnInit(const std::any& aParameter) override;
    void OnShow(bool aBackward = false) override;
    void OnBeforeShow() override;
    void OnAfterShow() override;
    void OnBeforeDeactivate() override;
    void OnHide(bool aBackward = false) override;
    void OnBeforeHide() override;
    void OnAfterHide() override;
    bool OnBack() override;
    bool OnApplicationBack() override;

    void CheckForSceneToLoad(ESceneLoadTime aMoment);
    void CheckForSceneToUnload(ESceneUnloadTime aMoment);

private:
    std::shared_ptr<eng::SceneOperation> mSceneLoad;
};

}  // namespace game

namespace eng {
template <>
struct EnumNames<game::EBackButtonAccess> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"Allowed", "NotAllowed", "Ignored"};
        return names;
    }
};
template <>
struct EnumNames<game::ESceneLoadTime> {
    // Built on the first call and shared afterwards. Each name sits at the index of its
    // enumerator's value, "OnBeforeShow" at 4, so a new enumerator needs its name at the matching
    // place.
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"None", "OnBeforeActivate", "OnInit", "OnShow", "OnBeforeShow",
                                                         "OnAfterShow"};
        return names;
    }
};
template <>
struct EnumNames<game::ESceneUnloadTime> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"None", "OnBeforeDeactivate", "OnHide", "OnBeforeHide",
                                                         "OnAfterHide"};
        return names;
    }
};
}  // namespace eng
