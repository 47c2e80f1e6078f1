#pragma once
// A button: a primary click while it is interactable runs its authored
// handlers (m_OnClick), then the listeners added by code (onClick).
#include <vector>

#include "engine/core/Signal.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"
#include "engine/scene/Fields.h"

namespace eng {

class Button : public Selectable {
public:
    std::vector<PersistentCall> m_OnClick;
    Signal<> onClick;

    static void Describe(Fields<Button>& f) {
        f.Inherit<Selectable>();
        f.Field("m_OnClick", &Button::m_OnClick);
    }

    // Clicks as a user's click would: nothing when not interactable.
    void Press();

protected:
    void OnPointerClick(const PointerEventData& aData) override;
};

}  // namespace eng
