/*
 * Holds the canvas field table and the upward walks that combine canvas groups. The three
 * CanvasGroup queries share ForEachGroup, which visits enabled groups from an object towards the
 * root, and differ only in what they gather and when they stop. With no group on the way, the
 * answers are true, true and 1.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/CanvasGroup.h"

namespace eng {

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("m_Camera", &Canvas::m_Camera);
    f.Field("m_SortingLayerName", &Canvas::m_SortingLayerName);
    f.Field("m_SortingOrder", &Canvas::m_SortingOrder);
    f.Field("m_PlaneDistance", &Canvas::m_PlaneDistance);
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = GetObject().GetParent(); o; o = o->GetParent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

namespace {
// Walks the groups from aObject up; aVisit returns false to stop.
template <class F>
void ForEachGroup(const SceneObject& aObject, F&& aVisit) {
    for (const SceneObject* o = &aObject; o; o = o->GetParent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped whole, so its m_IgnoreParentGroups does not end the walk
            // either.
            if (!g->IsEnabled()) continue;
            if (!aVisit(*g)) return;
            // Tested after the visit: the group's own setting still counts, only those further up
            // are cut off.
            if (g->m_IgnoreParentGroups) return;
        }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const SceneObject& aObject) {
    bool allowed = true;
    // The assignment is also the visitor's return value, so the first group that forbids
    // interaction ends the walk.
    ForEachGroup(aObject, [&](const CanvasGroup& g) { return allowed = g.m_Interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& aObject) {
    bool allowed = true;
    ForEachGroup(aObject, [&](const CanvasGroup& g) { return allowed = g.m_BlocksRaycasts; });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const SceneObject& aObject) {
    float alpha = 1;
    ForEachGroup(aObject, [&](const CanvasGroup& g) {
        // Alphas multiply: a group at 0.5 inside another at 0.5 gives 0.25.
        alpha *= g.m_Alpha;
        return true;
    });
    return alpha;
}

}  // namespace eng
