/*
 * Demangles a type's runtime name through the C++ ABI and strips its namespaces.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

std::string DemangledTypeName(const std::type_info& aType) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status),
                                                     &std::free);
    // A failed demangling falls back to the raw name.
    std::string out = (status == 0 && name) ? name.get() : aType.name();
    // Drop namespaces: content and messages use plain class names.
    if (out.find('<') == std::string::npos) {
        // Templates keep their full name, since the last "::" may lie inside their arguments.
        const auto colon = out.rfind("::");
        if (colon != std::string::npos) out = out.substr(colon + 2);
    }
    return out;
}

}  // namespace eng
