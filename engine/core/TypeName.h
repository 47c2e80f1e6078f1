#pragma once
#include <string>
#include <typeinfo>

namespace eng {

// A C++ type's plain class name (namespaces dropped unless it is a template),
// as content and messages name types.
[[nodiscard]] std::string DemangledTypeName(const std::type_info& aType);

}  // namespace eng
