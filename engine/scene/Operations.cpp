/*
 * Turns one authored JSON scalar into an OperationArg, choosing the stored type from the JSON
 * value's kind; objects and arrays are reported through the context and leave aOut as it was.
 */
#include "engine/scene/Operations.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Fields.h"

namespace eng {

void ReadField(const Json& aValue, OperationArg& aOut, FieldContext& aContext) {
    // Integers must be tested before numbers in general, because is_number accepts them too: 3 is
    // stored as an int, 3.0 as a float.
    if (aValue.is_null()) aOut = std::monostate{};
    else if (aValue.is_boolean()) aOut = aValue.get<bool>();
    else if (aValue.is_number_integer()) aOut = aValue.get<int>();
    else if (aValue.is_number()) aOut = aValue.get<float>();
    else if (aValue.is_string()) aOut = aValue.get<std::string>();
    else aContext.Fail("an operation parameter is a boolean, a number, a string or null");
}

}  // namespace eng
