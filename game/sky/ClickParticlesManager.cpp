/*
 * Spawns touch effects under a canvas of the topmost screen and moves the trail with the pointer.
 * FindParent picks that canvas at the start, whenever a screen is instantiated, and in OnUpdate
 * while no top screen is known. OnUpdate then reads the pointer input, converts it to a world
 * position with TouchPosition and creates, moves or ends the effects.
 */
#include "game/sky/ClickParticlesManager.h"

#include "engine/world/World.h"
#include "engine/input/Input.h"
#include "engine/render/CameraView.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ScreenManager.h"

namespace game {

void ClickParticlesManager::FindParent() {
    if (!ScreenManager::IsInstantiated()) return;
    ScreenManager* screens = ScreenManager::Instance();
    // Runs from the highest layer down and stops at the first usable screen; a layer whose top
    // screen is TitleLoading is passed over.
    for (int layer = SCREEN_LAYER_COUNT - 1; layer >= 0; --layer) {
        const ScreenLayer* screenLayer = screens->Layer(static_cast<EScreenLayers>(layer));
        BaseScreen* screen = screenLayer ? screenLayer->GetTopScreen() : nullptr;
        if (!screen || screen->ScreenId() == EScreen::TitleLoading) continue;
        topScreen = screen;
        for (eng::SceneObject* child : screen->GetObject().GetChildren())
            if (child->GetComponent<eng::Canvas>()) parent = child;
        return;
    }
}

void ClickParticlesManager::OnStart() {
    FindParent();
    if (ScreenManager::IsInstantiated()) {
        ScreenManager::Instance()->ScreenInstantiated.AddListener(this, &ClickParticlesManager::OnScreenInstantiated);
        mSubscribed = true;
    }
}

void ClickParticlesManager::OnSingletonDestroy() {
    // The flag limits the removal to a listener that was really added, and the manager may already
    // be gone when this object is destroyed.
    if (mSubscribed && ScreenManager::IsInstantiated())
        ScreenManager::Instance()->ScreenInstantiated.RemoveListener(this, &ClickParticlesManager::OnScreenInstantiated);
    mSubscribed = false;
}

void ClickParticlesManager::OnScreenInstantiated(BaseScreen*) {
    // The running trail belongs to the former parent, so it is ended first; if the pointer is
    // still held, OnUpdate starts a new one under the new parent.
    KillDragEffect();
    FindParent();
}

eng::Vector3 ClickParticlesManager::TouchPosition(eng::Vector2 aScreenPoint) const {
    const eng::Vector2 screen = GetWorld().GetUi().ScreenSize();
    const eng::Camera* camera = ScreenManager::IsInstantiated() ? ScreenManager::Instance()->Camera() : nullptr;
    // Without a screen camera a fixed, unrotated view stands in, so a touch still gets a position.
    if (!camera) return eng::CameraView({}, eng::Quaternion::Identity(), 60, 0.3f, screen).ScreenToWorld(aScreenPoint, distanceFromCamera);
    return eng::CameraView(*camera, screen).ScreenToWorld(aScreenPoint, distanceFromCamera);
}

void ClickParticlesManager::KillDragEffect() {
    if (dragEffect)
        for (eng::ParticleSystem* particles : dragEffect->GetComponentsInChildren<eng::ParticleSystem>(true)) {
            particles->SetLooping(false);
            particles->m_DestroyWhenDone = true;
        }
    // Dropping the reference at once lets the next hold create a fresh trail while the old
    // particles are still fading.
    dragEffect = nullptr;
}

void ClickParticlesManager::OnUpdate() {
    if (!topScreen) FindParent();
    const eng::Input& input = GetWorld().GetInput();
    bool touchStarted = false;
    for (const eng::PointerEvent& e : input.PointerEvents())
        if (e.type == eng::PointerEvent::Type::Press && e.button == eng::PointerButton::Primary) {
            touchStarted = true;
            pos = TouchPosition(e.position);
            // The first primary press of the frame counts; further ones in the same frame give no
            // burst of their own.
            break;
        }
    if (touchStarted && touchEffectTemplate && parent) {
        eng::SceneObject* burst = GetWorld().Instantiate(*touchEffectTemplate, parent.Get());
        // Placed here, before pos is overwritten below with the position of the held pointer.
        burst->SetPosition(pos);
    }
    if (input.IsPointerHeld()) {
        if (!dragEffect && dragStarEffectTemplate && parent) dragEffect = GetWorld().Instantiate(*dragStarEffectTemplate, parent.Get());
        pos = TouchPosition(input.PointerPosition());
        if (dragEffect) dragEffect->SetPosition(pos);
    } else if (dragEffect) {
        KillDragEffect();
    }
}

}  // namespace game
