#pragma once
// Reading an authored operation argument (engine/core/Operations.h has the
// operations themselves).
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Operations.h"

namespace eng {

class FieldContext;

// Authored as a JSON scalar: a boolean, a number, a string, or null for none.
void ReadField(const nlohmann::json& aValue, OperationArg& aOut, FieldContext& aContext);

}  // namespace eng
