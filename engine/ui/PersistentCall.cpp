/*
 * Runs authored handlers in list order. A call resolves its target, then offers the operation to
 * the one named component or to each component that has it, and logs a warning if none took it.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"

namespace eng {

void PersistentCall::Describe(Fields<PersistentCall>& f) {
    f.Field("m_Target", &PersistentCall::m_Target);
    f.Field("m_Component", &PersistentCall::m_Component);
    f.Field("m_Operation", &PersistentCall::m_Operation);
    f.Field("m_Parameter", &PersistentCall::m_Parameter);
}

void PersistentCall::Invoke() const {
    SceneObject* target = m_Target.Get();
    if (!target) return;  // the target is gone: nothing to call
    bool received = false;
    if (!m_Component.empty()) {
        if (Component* c = target->GetComponentByTypeName(m_Component)) received = c->InvokeOperation(m_Operation, m_Parameter);
    } else {
        // Weak references are gathered before the first call, since an operation may destroy
        // components or change the object's list; each is looked up again just before its turn.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : target->GetComponents())
            if (c->HasOperation(m_Operation)) receivers.emplace_back(c.get());
        // The call stands left of the "or", so an earlier success can't skip it.
        for (auto& r : receivers)
            if (Component* c = r.Get()) received = c->InvokeOperation(m_Operation, m_Parameter) || received;
    }
    if (!received)
        Log::Warning("Handler '" + m_Operation + "' has no receiver on '" + target->GetPath() + "'");
}

void InvokeAll(const std::vector<PersistentCall>& aCalls) {
    for (const PersistentCall& call : aCalls) call.Invoke();
}

}  // namespace eng
