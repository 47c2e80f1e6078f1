#include "game/events/EventCallback.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/scene/Fields.h"

namespace game::detail {

std::string ReceiverText(const eng::Component* aComponent) {
    return aComponent->GetName() + " (" + eng::DemangledTypeName(typeid(*aComponent)) + ")";
}

std::string ReceiverText(const eng::SceneObject* aObject) { return aObject->GetName(); }

std::string ReceiverText(const std::type_info& aType) { return eng::DemangledTypeName(aType); }

std::string MethodText(const std::type_info& aMethodType) {
    // The full signature ("void (game::Hud::*)(bool)"); the short type names
    // of DemangledTypeName would cut it at its last "::".
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(aMethodType.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return (status == 0 && name) ? std::string(name.get()) : std::string(aMethodType.name());
}

}  // namespace game::detail
