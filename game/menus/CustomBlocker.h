#pragma once
// A popup's tap-to-close background: after m_ClickDelay seconds the first tap
// hides the screen above it (when m_UseAutoClose) and runs m_OnCloseEvent;
// later taps do nothing.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PersistentCall.h"

namespace game {

class CustomBlocker : public eng::Component {
public:
    bool m_UseAutoClose = true;
    std::vector<eng::PersistentCall> m_OnCloseEvent;
    float m_ClickDelay = 1;

    static void Describe(eng::Fields<CustomBlocker>& f) {
        f.Field("m_UseAutoClose", &CustomBlocker::m_UseAutoClose);
        f.Field("m_OnCloseEvent", &CustomBlocker::m_OnCloseEvent);
        f.Field("m_ClickDelay", &CustomBlocker::m_ClickDelay);
    }

    void ChangeCloseEvent(std::vector<eng::PersistentCall> aEvent) { m_OnCloseEvent = std::move(aEvent); }
    void OnClick();
    [[nodiscard]] bool IsArmed() const { return mArmed; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    eng::Routine ArmAfterDelay();

    eng::Ref<eng::EventTrigger> mEventTrigger;
    bool mArmed = false;
};

}  // namespace game
