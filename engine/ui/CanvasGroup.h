#pragma once
// Settings shared by a UI subtree: its alpha, whether its widgets take input
// and whether its elements catch the pointer. Nested groups combine unless a
// group ignores its parents.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace eng {

class CanvasGroup : public Component {
public:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;

    static void Describe(Fields<CanvasGroup>& f) {
        f.Field("m_Alpha", &CanvasGroup::m_Alpha);
        f.Field("m_Interactable", &CanvasGroup::m_Interactable);
        f.Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts);
        f.Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);
    }
    static void DescribeOperations(Operations<CanvasGroup>& o) { o.Operation("SetAlpha", &CanvasGroup::SetAlpha); }

    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float aAlpha) { m_Alpha = aAlpha; }
    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool aInteractable) { m_Interactable = aInteractable; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool aBlocks) { m_BlocksRaycasts = aBlocks; }

    // What the groups on aObject and above allow (enabled groups only).
    static bool AllowsInteraction(const SceneObject& aObject);
    static bool AllowsRaycasts(const SceneObject& aObject);
    static float CombinedAlpha(const SceneObject& aObject);
};

}  // namespace eng
