#pragma once
// Pointer events of an object sent to handlers, per event type: entries
// added by code, and authored ones (m_Delegates). It takes events whatever
// the canvas groups' interactable flags say, as long as it catches the pointer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/PointerEvents.h"
#include "engine/scene/Fields.h"

namespace eng {

template <>
struct EnumNames<PointerEventType> {
    static const std::vector<std::string_view>& Get() {
        static const std::vector<std::string_view> names{"PointerDown", "PointerUp", "PointerClick"};
        return names;
    }
};

class EventTrigger : public Component, public IPointerHandler {
public:
    struct AuthoredEntry {
        PointerEventType m_EventId = PointerEventType::PointerClick;
        std::vector<PersistentCall> m_Calls;
        static void Describe(Fields<AuthoredEntry>& f) {
            f.Field("m_EventId", &AuthoredEntry::m_EventId);
            f.Field("m_Calls", &AuthoredEntry::m_Calls);
        }
    };
    struct Entry {
        PointerEventType eventId;
        Signal<const PointerEventData&> callback;
    };

    std::vector<AuthoredEntry> m_Delegates;
    static void Describe(Fields<EventTrigger>& f) { f.Field("m_Delegates", &EventTrigger::m_Delegates); }

    // A new entry for one event type with one handler.
    Entry& AddEntry(PointerEventType aType, std::function<void(const PointerEventData&)> aHandler);
    std::vector<Entry>& Entries() { return mEntries; }
    // Removes every entry added by code with its handlers.
    void ClearEntries() { mEntries.clear(); }

    void OnPointerEvent(PointerEventType aType, const PointerEventData& aData) override;

private:
    std::vector<Entry> mEntries;
};

}  // namespace eng
