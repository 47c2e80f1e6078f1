#pragma once
// Sparkles where the player touches any screen: a burst where a touch starts
// and a trail that follows the finger while it is held, on the canvas of the
// topmost screen, placed through the screen camera.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "game/base/SceneSingleton.h"

namespace game {

class BaseScreen;

class ClickParticlesManager : public SceneSingleton<ClickParticlesManager> {
public:
    const eng::Template* touchEffectTemplate = nullptr;
    const eng::Template* dragStarEffectTemplate = nullptr;
    float distanceFromCamera = 15;
    eng::Vector3 pos{0, 0, 0};
    eng::Ref<eng::SceneObject> dragEffect;
    eng::Ref<BaseScreen> topScreen;
    eng::Ref<eng::SceneObject> parent;

    static void Describe(eng::Fields<ClickParticlesManager>& f) {
        f.Field("touchEffectTemplate", &ClickParticlesManager::touchEffectTemplate);
        f.Field("dragStarEffectTemplate", &ClickParticlesManager::dragStarEffectTemplate);
        f.Field("distanceFromCamera", &ClickParticlesManager::distanceFromCamera);
    }

    // The canvas of the topmost screen (the title screen aside): the last
    // child of that screen's object that carries a canvas.
    void FindParent();
    // The trail stops emitting and runs out; it is forgotten.
    void KillDragEffect();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnSingletonDestroy() override;

private:
    void OnScreenInstantiated(BaseScreen* aScreen);
    eng::Vector3 TouchPosition(eng::Vector2 aScreenPoint) const;

    bool mSubscribed = false;
};

}  // namespace game
