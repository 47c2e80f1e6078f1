/*
 * Sends a pointer event to the authored calls for its type, then to the handlers added by code,
 * while the trigger is active and enabled.
 */
#include "engine/ui/EventTrigger.h"

namespace eng {

EventTrigger::Entry& EventTrigger::AddEntry(PointerEventType aType, std::function<void(const PointerEventData&)> aHandler) {
    // The returned reference points into mEntries, so a later AddEntry or ClearEntries can
    // invalidate it.
    mEntries.push_back(Entry{aType, {}});
    mEntries.back().callback.AddListener(std::move(aHandler));
    return mEntries.back();
}

void EventTrigger::OnPointerEvent(PointerEventType aType, const PointerEventData& aData) {
    if (!IsActiveAndEnabled()) return;
    // Authored calls may destroy the trigger, so this is checked before mEntries is read. The last
    // loop uses only locals and the event data.
    Ref<EventTrigger> self(this);
    for (const AuthoredEntry& e : m_Delegates)
        if (e.m_EventId == aType) InvokeAll(e.m_Calls);
    if (!self) return;
    // Handlers may clear the entries: walk a copy of the signals.
    std::vector<Signal<const PointerEventData&>> signals;
    for (const Entry& e : mEntries)
        if (e.eventId == aType) signals.push_back(e.callback);
    for (const auto& s : signals) s.Invoke(aData);
}

}  // namespace eng
