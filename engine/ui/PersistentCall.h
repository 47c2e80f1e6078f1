#pragma once
// An authored handler: call a named operation of a component of an object of
// the same template. m_Component empty: every component of the object that has
// the operation.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/FieldsFwd.h"
#include "engine/scene/Operations.h"

namespace eng {

class SceneObject;

struct PersistentCall {
    Ref<SceneObject> m_Target;
    std::string m_Component;
    std::string m_Operation;
    OperationArg m_Parameter;

    static void Describe(Fields<PersistentCall>& f);
    void Invoke() const;  // logs a warning when nothing receives it
};

void InvokeAll(const std::vector<PersistentCall>& aCalls);

}  // namespace eng
