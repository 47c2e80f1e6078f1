/*
 * Hit-tests the widgets of the live screens once a frame and traces those that a tap at their
 * centre would miss. WatchReach hangs one Watch on the world's input pollers. Each Sweep takes the
 * current hit order once, lets Visit walk down every live screen and collects the misses in a map
 * by path. It then compares that map with the one from the previous sweep, writes what is new and
 * keeps the map for the next.
 */
#include "game/screens/ReachWatch.h"

#include <map>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/log/Trace.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/World.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ScreenManager.h"

namespace game {
namespace {

// The smallest alpha a player still sees.
constexpr float VISIBLE_ALPHA = 0.02f;

// "MainMenu/Panel/BtnScan" for an object of a live screen, its full path otherwise.
std::string ScreenPathOf(const eng::SceneObject& aObject) {
    for (const eng::SceneObject* o = &aObject; o; o = o->GetParent())
        if (const auto* screen = o->GetComponent<BaseScreen>()) {
            const std::string root = o->GetPath();
            // Swaps the path of the screen's object for the screen's name: with the root at "A/B",
            // "A/B/Panel" loses its first 3 characters and becomes the name plus "/Panel".
            return std::string(ScreenName(screen->ScreenId())) + aObject.GetPath().substr(root.size());
        }
    return aObject.GetPath();
}

bool Shows(const eng::Graphic& aGraphic) {
    // The alphas multiply: a graphic at 0.1 in a group at 0.1 comes to 0.01, below the limit, and
    // counts as unseen.
    return aGraphic.IsEnabled() && aGraphic.GetObject().IsActiveInHierarchy() &&
           aGraphic.m_Color.a * eng::CanvasGroup::CombinedAlpha(aGraphic.GetObject()) >= VISIBLE_ALPHA;
}

// Whether any graphic of the widget (its target, else one on it or inside it) shows,
// with the widget's centre on the screen.
bool IsDrawn(const eng::Selectable& aWidget, const eng::UiSystem& aUi) {
    const eng::Vector2 centre = eng::RectTransform::RectOf(aWidget.GetObject()).Center();
    const eng::Vector2 canvas = aUi.CanvasSize();
    if (centre.x < 0 || centre.y < 0 || centre.x > canvas.x || centre.y > canvas.y) return false;
    // A target graphic decides alone; the graphics inside are looked at only without one.
    if (const eng::Graphic* target = aWidget.GetTargetGraphic()) return Shows(*target);
    for (const eng::Graphic* g : aWidget.GetObject().GetComponentsInChildren<eng::Graphic>())
        if (Shows(*g)) return true;
    return false;
}

struct Unreachable {
    std::string by;
    std::string why;
};

class Watch {
public:
    Watch(eng::World& aWorld, eng::Trace& aTrace) : mWorld(aWorld), mTrace(aTrace) {}

    void Sweep() {
        std::map<std::string, Unreachable> now;
        if (ScreenManager::IsInstantiated()) {
            const ScreenManager& manager = *ScreenManager::Instance();
            const eng::UiSystem::HitOrder order = mWorld.GetUi().CurrentHitOrder();
            for (int i = 0; i < SCREEN_COUNT; ++i)
                if (const BaseScreen* screen = manager.GetScreen(static_cast<EScreen>(i)))
                    Visit(screen->GetObject(), order, now);
        }
        for (const auto& [path, entry] : now) {
            const auto seen = mUnreachable.find(path);
            // Already reported with the same cover, so not written again; a change of the reason
            // alone writes nothing either.
            if (seen != mUnreachable.end() && seen->second.by == entry.by) continue;
            mTrace.Write("reach", {{"path", path}, {"by", entry.by}, {"why", entry.why}});
        }
        // Replaced, not merged: a widget that became reachable drops out, so it is written again
        // when next covered.
        mUnreachable = std::move(now);
    }

private:
    void Visit(const eng::SceneObject& aObject, const eng::UiSystem::HitOrder& aOrder,
               std::map<std::string, Unreachable>& aOut) const {
        if (!aObject.IsActiveInHierarchy()) return;
        const eng::UiSystem& ui = mWorld.GetUi();
        if (const auto* widget = aObject.GetComponent<eng::Selectable>();
            widget && widget->IsInteractable() && IsDrawn(*widget, ui)) {
            std::string why;
            if (!ui.CanTap(aObject, why, aOrder)) {
                const eng::UiHit hit = ui.HitTest(eng::RectTransform::RectOf(aObject).Center(), aOrder);
                // No graphic under the finger leaves "by" empty.
                aOut[ScreenPathOf(aObject)] = {hit.graphic ? ScreenPathOf(hit.graphic->GetObject()) : "", why};
            }
        }
        for (const eng::SceneObject* child : aObject.GetChildren()) Visit(*child, aOrder, aOut);
    }

    eng::World& mWorld;
    eng::Trace& mTrace;
    std::map<std::string, Unreachable> mUnreachable;  // as last traced
};

}  // namespace

void WatchReach(eng::World& aWorld, eng::Trace& aTrace) {
    auto watch = std::make_shared<Watch>(aWorld, aTrace);
    // The poller's copy of the pointer keeps the Watch alive. The Watch holds only references, so
    // the world and the trace must outlive the poller's calls.
    aWorld.AddInputPoller([watch] { watch->Sweep(); });
}

}  // namespace game
